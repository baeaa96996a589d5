#pragma once

#include "core/ui/controls/SegmentedText.h"

// Typing in the time field: hour, minute and the AM/PM marker are segments of
// which one is selected whole. A typed character shifts into the hour or the
// minute from the right and toggles the marker; Tab, Shift+Tab and the arrows
// move between the segments.
namespace TimeFieldInput {

SegmentedText selectAt(const QString& text, int position);

SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key);

} // namespace TimeFieldInput
