// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows' own API, for the few calls that Qt and the C library do not make
// there; without its min and max macros, which would stand in the way of the
// standard library's.
#include <QtGlobal>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#endif
