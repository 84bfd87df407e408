// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/appstate.h"
#include "core/failures/erroradvice.h"
#include "core/failures/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tracory;

namespace {
const QString kGeneric = StartupText::kGenericAdvice;
const QString kDrive = QStringLiteral("Drive not ready or your disk is corrupted");
const QString kPath = QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off");
} // namespace

// A context starting with the word problem, in any mix of case, wins over the number: 53 with a
// path says the file was not found, but 53 with "Problem Trying to Change Directory Path" gives
// kDrive.
TEST(ErrorAdvice, ChosenByNumberThenByAProblemContext)
{
    const struct
    {
        int number;
        const char *context;
        // The advice standing before the call. It comes back unchanged, even when empty, if
        // neither number nor context chooses another: 999 with "Proble", one letter short of the
        // word, returns "kept".
        QString current;
        QString advice;
    } cases[] = {
        {6, "", kGeneric, QStringLiteral("You appear to have found an excessively large number")},
        {68, "x", kGeneric, QStringLiteral("Drive not ready")},
        {71, "x", kGeneric, QStringLiteral("Drive not ready")},
        {53, "C:\\X.TRX", kGeneric, QStringLiteral("File not found at stated location")},
        {57, "x", kGeneric, QStringLiteral("There may be something wrong with your disk")},
        {70, "x", kGeneric, QStringLiteral("Are you trying to write to a Read-Only disk?")},
        {75, "x", kGeneric, QStringLiteral("Are you trying to write to a Read-Only disk?")},
        {76, "TracoryNotesDIR.TXT", kGeneric, kPath},
        {53, "Problem Trying to Change Directory Path", kGeneric, kDrive},
        {76, "problem trying to change drive", kGeneric, kDrive},
        {999, "PrObLeM", QString(), kDrive},
        {61, "Problems", kGeneric, kDrive},
        {999, "Trouble", kGeneric, kGeneric},
        {999, "Trouble", QString(), QString()},
        {999, "Proble", QStringLiteral("kept"), QStringLiteral("kept")},
        {8020, "Capturing from the unit on Com2 has stopped", kGeneric,
         QStringLiteral("Check the cable, and the USB adapter if there is one, between the PC and the unit, "
                        "and that the unit is switched on; then press Start again")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(chooseAdvice(c.number, QString::fromLatin1(c.context), c.current), c.advice)
            << c.number << " " << c.context;
    }
}

// The numbers are those chooseAdvice takes, so an errno reaches its advice in two steps: EROFS
// becomes 75, and 75 asks about a Read-Only disk.
TEST(ErrorAdvice, PlatformFailuresMapOntoTheTable)
{
    // Each pair is an errno and its expected number. Several errnos may share one, as EACCES and
    // EPERM share 70.
    const int cases[][2] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70}, {EROFS, 75}, {EISDIR, 75},
                            {ENOSPC, 61}, {EIO, 57},     {ENXIO, 68},  {EMFILE, 67},
#ifdef EDQUOT // quotas and removable media have no errno in every C library
                            {EDQUOT, 61},
#endif
#ifdef ENOMEDIUM
                            {ENOMEDIUM, 68},
#endif
    };
    for (const auto &c : cases) {
        const Failure f = failureFromErrno(c[0]);
        EXPECT_EQ(f.number, c[1]) << c[0];
        // Only the number is held to a fixed value; the description just has to be there.
        EXPECT_FALSE(f.description.isEmpty());
    }
}
