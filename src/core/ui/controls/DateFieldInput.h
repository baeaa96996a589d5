#pragma once

#include "core/ui/controls/SegmentedText.h"

#include <QDate>

// Typing in the date field: month, day and year are segments of which one is
// selected whole. The first character typed into a segment just selected
// starts it afresh, and the next ones shift in from the right; a full month
// or day moves on to the next segment, so "03072027" and "3/7/2027" both give
// 03/07/2027. Tab, Shift+Tab, the arrows and "/" move between the segments and
// complete the one they leave, as leaving the segment otherwise does (a year
// of one digit within today's decade, of two within today's century: "27" is
// 2027); Backspace and Delete put its placeholder back.
namespace DateFieldInput {

// The segment that a click or a selection change at `position` selects; the
// field as it is for a position before the text.
SegmentedText selectAt(const QString& text, int position);

// `today` only completes a year of one or two typed digits.
SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key, const QDate& today);

} // namespace DateFieldInput
