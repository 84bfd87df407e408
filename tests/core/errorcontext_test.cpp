// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/failures/errorcontextscope.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tracory;

namespace {

const QString kContext = QStringLiteral("Cannot create TracoryHistory.txt file");

enum class WayOut { End, EarlyReturn, Exception };

// A step that reports a failure inside its scope and leaves it the given way;
// what the report saw is kept.
void step(TracoryModel &model, WayOut out, QString &seenByReport)
{
    const ErrorContextScope context(model, kContext);
    seenByReport = model.state().ErrorContext;
    if (out == WayOut::EarlyReturn)
        return;
    if (out == WayOut::Exception)
        throw std::runtime_error("step failed");
}

} // namespace

TEST(ErrorContextScope, AReportInsideSeesTheContextAndNoWayOutLeavesItSet)
{
    const struct
    {
        const char *name;
        WayOut out;
    } cases[] = {{"end of the scope", WayOut::End},
                 {"early return", WayOut::EarlyReturn},
                 {"exception", WayOut::Exception}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TracoryModel model;
        model.setErrorContext(QStringLiteral("left over from an earlier step"));
        QString seen;
        try {
            step(model, c.out, seen);
        } catch (const std::runtime_error &) {
            EXPECT_EQ(c.out, WayOut::Exception);
        }
        EXPECT_EQ(seen, kContext);
        EXPECT_TRUE(model.state().ErrorContext.isEmpty());
    }
}

// The procedures empty the context when they end, so a step run inside
// another ends the outer one's context as well; the scope keeps that.
TEST(ErrorContextScope, AnInnerScopeEmptiesTheContextForTheOuterOneToo)
{
    TracoryModel model;
    const ErrorContextScope outer(model, QStringLiteral("Problem Trying to Change Drive"));
    {
        const ErrorContextScope inner(model, QStringLiteral("Problem Trying to Change Directory Path"));
        EXPECT_EQ(model.state().ErrorContext, QStringLiteral("Problem Trying to Change Directory Path"));
    }
    EXPECT_TRUE(model.state().ErrorContext.isEmpty());
}
