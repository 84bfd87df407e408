// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <gtest/gtest.h>

using namespace tracory;

struct ProgressCase
{
    ProgressPoint point;
    const char *text;
};

TEST(CaptureProgress, TellsTheRecordsTheTimeAndTheTimeLeft)
{
    const ProgressCase cases[] = {
        // With a count: the mean time of a capture so far for each one to come.
        {{3, 12.0, 10, {}}, "3/10 records, 0:12 elapsed, about 0:28 left"},
        {{0, 0.4, 10, {}}, "0/10 records, 0:00 elapsed"},
        {{10, 61.0, 10, {}}, "10/10 records, 1:01 elapsed, about 0:00 left"},
        // With a duration: what remains of it, never below nothing.
        {{2, 20.0, {}, 3600.0}, "2 records, 0:20 elapsed, about 59:40 left"},
        {{9, 3601.0, {}, 3600.0}, "9 records, 1:00:01 elapsed, about 0:00 left"},
        {{5, 7.0, {}, {}}, "5 records, 0:07 elapsed (Ctrl+C stops)"},
        // One record is a record; the noun goes with the count when there is one.
        {{1, 1.0, {}, {}}, "1 record, 0:01 elapsed (Ctrl+C stops)"},
        {{1, 2.0, {}, 60.0}, "1 record, 0:02 elapsed, about 0:58 left"},
        {{1, 2.0, 1, {}}, "1/1 record, 0:02 elapsed, about 0:00 left"},
        {{1, 2.0, 2, {}}, "1/2 records, 0:02 elapsed, about 0:02 left"},
    };
    for (const ProgressCase &c : cases)
        EXPECT_EQ(progressText(c.point).toStdString(), c.text);
}
