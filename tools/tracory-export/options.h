// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/export.h"

#include <QString>
#include <QStringList>

namespace tracory {

// The command line of tracory-export, read into an export request.
struct ExportCommand
{
    enum class Action { Export, Help, Version, Refuse };
    Action action = Action::Export;
    ExportRequest request; // what to export, for Export
    QString message;       // why the command line was refused, for Refuse
    bool picture = false;  // the export draws PNG pictures
};

// Reads the arguments (the program's name first). Without -o the output is
// the input's name with the format's extension, in the current folder.
ExportCommand readExportCommand(const QStringList &arguments);

// The help, with the program's name as the application object gives it.
QString exportHelpText();

} // namespace tracory
