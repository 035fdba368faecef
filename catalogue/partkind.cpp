#include "catalogue/partkind.h"

#include <array>

namespace tavik {

namespace {

bool isWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text holds word (lower-case ASCII) as a word of its own, or as the
// beginning of a word when stem is set.
bool containsWord(std::string_view text, std::string_view word, bool stem)
{
    if (word.empty() || text.size() < word.size())
        return false;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (at > 0 && isWordCharacter(text[at - 1]))
            continue;
        std::size_t i = 0;
        while (i < word.size() && lowerAscii(text[at + i]) == word[i])
            ++i;
        if (i < word.size())
            continue;
        const std::size_t end = at + word.size();
        if (stem || end == text.size() || !isWordCharacter(text[end]))
            return true;
    }
    return false;
}

struct PolarityWord
{
    Polarity polarity;
    std::string_view word;
    bool stem;
};

constexpr PolarityWord PolarityWords[] = {
    {Polarity::Npn, "npn", false},
    {Polarity::Pnp, "pnp", false},
    {Polarity::NChannel, "n-channel", false},
    {Polarity::NChannel, "n-ch", false},
    {Polarity::NChannel, "n-csatorn", true}, // Hungarian "N-csatornás"
    {Polarity::PChannel, "p-channel", false},
    {Polarity::PChannel, "p-ch", false},
    {Polarity::PChannel, "p-csatorn", true},
};

// The one polarity a text names; nullopt when it names none or several.
std::optional<Polarity> polarityIn(std::string_view text)
{
    std::optional<Polarity> found;
    for (const PolarityWord &entry : PolarityWords) {
        if (!containsWord(text, entry.word, entry.stem))
            continue;
        if (found && *found != entry.polarity)
            return std::nullopt;
        found = entry.polarity;
    }
    return found;
}

// The one kind row a text names; nullptr when it names none or several kinds.
// A Darlington is a bipolar transistor, so "bipolar Darlington" names one kind.
const KindWord *kindIn(std::string_view text)
{
    const KindWord *found = nullptr;
    for (const KindWord &entry : PartKinds) {
        if (!containsWord(text, entry.word, entry.stem))
            continue;
        if (found == nullptr || found->kind == entry.kind) {
            found = found != nullptr ? found : &entry;
            continue;
        }
        if (found->bipolarPolarity && entry.bipolarPolarity && (found->kind == "bipolar" || entry.kind == "bipolar")) {
            if (found->kind == "bipolar")
                found = &entry;
            continue;
        }
        return nullptr;
    }
    return found;
}

bool isBipolar(Polarity polarity)
{
    return polarity == Polarity::Npn || polarity == Polarity::Pnp;
}

} // namespace

std::optional<PartKind> partKindOf(std::string_view function, std::string_view categoryTitle)
{
    std::optional<Polarity> polarity = polarityIn(function);
    if (!polarity)
        polarity = polarityIn(categoryTitle);
    if (!polarity)
        return std::nullopt;

    const KindWord *kind = kindIn(function);
    if (kind == nullptr)
        kind = kindIn(categoryTitle);
    if (kind == nullptr)
        return isBipolar(*polarity) ? std::optional<PartKind>(PartKind{"bipolar", *polarity}) : std::nullopt;
    if (kind->bipolarPolarity != isBipolar(*polarity))
        return std::nullopt;
    return PartKind{kind->kind, *polarity};
}

std::string_view polarityName(Polarity polarity)
{
    static constexpr std::array<std::string_view, 4> Names = {"NPN", "PNP", "N-channel", "P-channel"};
    return Names[static_cast<std::size_t>(polarity)];
}

} // namespace tavik
