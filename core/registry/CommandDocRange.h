// What a property's reference text says of its numbers: the range in its
// "unit, range, default" text ("seconds; 0 and up; default 1") and the
// default. The same reading serves three readers, so none of them is kept
// true by hand: the command reference marks each range the setter does not
// keep values within, a test checks ranges and defaults against the engine,
// and a command sent from a script is checked against its range
// (core/object/DataCommands.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tge {

struct DocumentedRange {
  std::optional<double> min;
  std::optional<double> max;
  // A bound named by a property of the same object ("SliderMin to
  // SliderMax"): read from it when a value is checked.
  std::string minName;
  std::string maxName;
  bool aboveMin = false;  // "above 0": the minimum itself lies outside
  // The text says the setter brings a value into the range ("kept within").
  bool kept = false;

  // Numeric bounds, which hold whatever the object.
  bool HasBounds() const { return min.has_value() || max.has_value(); }
  bool HasNamedBounds() const { return !minName.empty() || !maxName.empty(); }
};

// The bounds of "A to B", "A and up", "above A" and "at most B"; A and B are
// numbers or property names ("0 to TimerLength"), A of the last two a number.
DocumentedRange ReadDocumentedRange(std::string_view text);

// The numbers of "default ...": one per component ("0.4 each" gives one,
// "on" and "off" 1 and 0); empty when the default is no list of numbers or
// holds only after something is done ("after InitializeNewObject").
std::vector<double> ReadDocumentedDefault(std::string_view text);

// Whether the default is an empty text ("default empty").
bool DocumentsEmptyDefault(std::string_view text);

// The text as the reference shows it: a range the setter does not keep
// values within is marked so.
std::string ShownRange(std::string_view text);

}  // namespace tge
