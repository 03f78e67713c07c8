#pragma once

#include <optional>

// How the turntable style shares its row between the deck and the text column beside it.
namespace TurntableLayout {

inline constexpr double narrowestColumn = 90;
inline constexpr double unproposedWidth = 240;

// The room the column keeps: its ideal width, at least 90; 0 when there is no column.
double columnMinimum(bool hasColumn, double idealWidth);
// The row's width: the proposal, or 240 when there is none usable.
double rowWidth(std::optional<double> proposed);
// The deck's width in a row `width` wide: about 58 % of it within 120...200, less when the
// column would not keep its minimum.
double deckWidth(double width, double spacing, double columnMinimum);
// What is left for the column.
double columnWidth(double width, double spacing, double deckWidth);
// The taller of the deck and the column.
double rowHeight(double deckWidth, double columnHeight);

} // namespace TurntableLayout
