#pragma once

#include <optional>
#include <string_view>

namespace tavik {

// The polarity of a transistor: the two bipolar ones and the two channel
// types of field-effect transistors and IGBTs.
enum class Polarity : unsigned char { Npn, Pnp, NChannel, PChannel };

// What kind of transistor a component is. kind names a row of the kind table
// (PartKinds): "bipolar", "Darlington", "JFET", "MOSFET", "IGBT", "digital".
struct PartKind
{
    std::string_view kind;
    Polarity polarity = Polarity::Npn;

    bool operator==(const PartKind &) const = default;
};

// One row of the kind table: the kind, the words that name it in a Function
// text or a category title (ASCII letters compared case aside; a word must
// stand alone, a stem may be followed by more letters, as in "MOSFETs" or
// "MOSFET-ek"), and whether its
// polarity is bipolar (NPN/PNP) rather than a channel (N-/P-channel).
struct KindWord
{
    std::string_view kind;
    std::string_view word;
    bool stem = false;
    bool bipolarPolarity = false;
};

// Adding a kind is one more row here; the help pages describe the rule.
// "digital" is the pre-biased transistor with built-in resistors, which a
// plain bipolar transistor does not replace (nor the other way round).
inline constexpr KindWord PartKinds[] = {
    {"Darlington", "darlington", true, true}, {"bipolar", "bipol", true, true}, // also Hungarian "bipoláris"
    {"bipolar", "bjt", true, true},           {"JFET", "jfet", true, false},
    {"MOSFET", "mosfet", true, false},        {"IGBT", "igbt", true, false},
    {"digital", "digit", true, true}, // also Hungarian "digitális"
};

// The kind and polarity of a component from its Function text, else from its
// category's title, by this rule:
// - the polarity comes from the Function text when it names exactly one
//   ("NPN", "PNP", "N-channel"/"N-ch"/"N-csatornás", "P-channel"...), else
//   from the category title when that names exactly one;
// - the kind likewise from the words of PartKinds; when neither text names a
//   kind, an NPN or PNP polarity means a plain bipolar transistor;
// - a text that names two polarities or two kinds tells nothing, and the
//   other text is asked;
// - a kind and a polarity that do not belong together (an NPN MOSFET) or a
//   missing one give nullopt: the component's kind cannot be told.
std::optional<PartKind> partKindOf(std::string_view function, std::string_view categoryTitle);

// The polarity's usual name: "NPN", "PNP", "N-channel", "P-channel".
std::string_view polarityName(Polarity polarity);

} // namespace tavik
