#pragma once

#include "catalogue/catalogueset.h"
#include "catalogue/columndirection.h"
#include "catalogue/pinverdict.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// A parameter column two categories share (equal titles) and its direction.
struct SharedColumn
{
    int originalColumn = 0;
    int candidateColumn = 0;
    Direction direction = Direction::NotCompared;
};

// The parameter columns (3 and up) of the original's table whose titles the
// candidate's table has too, in the original's order.
std::vector<SharedColumn> sharedColumns(const ComponentTable &original, const ComponentTable &candidate);

// A cell read as a rating: a decimal number, blanks around it allowed;
// nullopt for an empty cell or anything else. Ratings compare by magnitude,
// so a catalogue that writes a PNP's voltages negative compares the same.
std::optional<double> ratingValue(std::string_view cell);

// Whether candidate may stand in for original in a column of this direction
// (a column not compared always passes).
bool meetsRating(Direction direction, double original, double candidate);

// How far a candidate's value lies beyond the original's, as a ratio of at
// least 1 (the larger magnitude over the smaller one; a zero against a
// non-zero counts as very far).
double overshootRatio(double original, double candidate);

struct Replacement
{
    ComponentRef component;
    PinVerdict pins;
    double overshoot = 1.0; // geometric mean of the compared columns' ratios
};

enum class ReplacementRefusal : unsigned char {
    None,
    UnknownKind, // the original's kind or polarity cannot be told
    NoPins,      // the original's pin-out is not given
    NoRatings    // the original has no number in any compared column
};

struct ReplacementSearch
{
    ReplacementRefusal refusal = ReplacementRefusal::None;
    std::optional<PartKind> kind;
    std::vector<Replacement> candidates;
};

// Every component of the set that can stand in for original: the same kind
// and polarity; in every shared column that is compared and that the
// original fills with a number, a number at least (or at most) as good; pins
// that pinVerdict accepts. A category that shares no such column with the
// original offers nothing, since nothing shows its parts are strong enough. Ordered drop-in first, then same pin order,
// then other pin order; within each by overshoot, then type name (case aside), then category and row. The original
// itself is never listed.
ReplacementSearch findReplacements(const CatalogueSet &set, const ComponentRef &original);

} // namespace tavik
