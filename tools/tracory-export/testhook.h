// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/export/export.h"

#include <QByteArray>

namespace tracory {

// A test hook, for the tests of the tool alone: with
//     TRACORY_EXPORT_TEST_HOOK=COMMAND
// in the environment the tool runs COMMAND with /bin/sh once, and waits for
// it, at the step that
//     TRACORY_EXPORT_TEST_HOOK_AT=placing | N
// names: "placing" (the default) when every output is written whole in its
// temporary, just before any is put in place; a number N after the export's
// N-th step of progress (a record written, a record of a channel read into a
// sigrok session, a picture drawn). $PPID in the command is the tool, so that
// a test plants a file or sends a signal between two steps for certain,
// without waiting for a moment to come.
class TestHook
{
public:
    // Read from the environment; inactive when the command is not set.
    TestHook();

    bool active() const { return !m_command.isEmpty(); }
    bool atPlacing() const { return m_atStep == 0; }
    // Runs the command the first time it is called at its step.
    void placing();
    void progressed(qint64 done);

private:
    void run();

    QByteArray m_command;
    qint64 m_atStep = 0; // 0: at placing
    bool m_ran = false;
};

// The tool's progress: on a terminal, and for the test hook.
class ToolProgress final : public ExportProgress
{
public:
    ToolProgress(ExportProgress *terminal, TestHook &hook) : m_terminal(terminal), m_hook(hook) {}
    void progressed(qint64 done, qint64 total) override;
    void placing() override { m_hook.placing(); }

private:
    ExportProgress *m_terminal;
    TestHook &m_hook;
};

} // namespace tracory
