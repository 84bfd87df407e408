// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/textfileshower.h"

#include <QStringList>

namespace tracory {

// Records every text file it is asked to show and answers with `failure`.
class RecordingTextShower final : public TextFileShower
{
public:
    MaybeFailure show(const QString &path) override
    {
        shown.append(path);
        return failure;
    }

    QStringList shown;
    MaybeFailure failure;
};

} // namespace tracory
