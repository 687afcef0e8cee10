/*
 * Matches two lists of entries and returns pairs of indexes. Pairing by identifier first counts
 * the identifiers of both lists, then walks a to choose partners, and last sweeps b for entries
 * that no partner claimed. Whatever the pairing, an index of a or b appears in exactly one pair.
 */
#include "skin/picture_pairing.h"

#include <map>

namespace skin {

namespace {

std::map<PictureId, size_t> countIdentifiers(const std::vector<PictureEntry>& entries) {
    std::map<PictureId, size_t> counts;
    for (const PictureEntry& e : entries) ++counts[e.identifier];
    return counts;
}

size_t countOf(const std::map<PictureId, size_t>& counts, const PictureId& id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

std::vector<PicturePair> pairByPosition(size_t countA, size_t countB) {
    std::vector<PicturePair> pairs;
    for (size_t i = 0; i < countA; ++i)
        pairs.push_back({i, i < countB ? std::optional<size_t>(i) : std::nullopt, Pairing::Position});
    for (size_t i = countA; i < countB; ++i) pairs.push_back({std::nullopt, i, Pairing::Position});
    return pairs;
}

}  // namespace

const char* PairingName(Pairing pairing) {
    switch (pairing) {
    case Pairing::Position: return "position";
    case Pairing::Identifier: return "identifier";
    }
    return "?";
}

std::vector<PicturePair> PairPictures(const std::vector<PictureEntry>& a, const std::vector<PictureEntry>& b,
                                      Pairing pairing) {
    if (pairing == Pairing::Position) return pairByPosition(a.size(), b.size());

    const std::map<PictureId, size_t> countsA = countIdentifiers(a);
    const std::map<PictureId, size_t> countsB = countIdentifiers(b);
    // Being ambiguous in one skin is enough: an identifier found once in a and twice in b is
    // ambiguous for the entries of both.
    const auto ambiguous = [&](const PictureId& id) { return countOf(countsA, id) > 1 || countOf(countsB, id) > 1; };
    std::map<PictureId, size_t> uniqueInB;
    for (size_t j = 0; j < b.size(); ++j)
        if (countOf(countsB, b[j].identifier) == 1) uniqueInB.emplace(b[j].identifier, j);

    std::vector<bool> pairedB(b.size(), false);
    std::vector<PicturePair> pairs;
    pairs.reserve(a.size() + b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const PictureId& id = a[i].identifier;
        PicturePair pair{i, std::nullopt, Pairing::Identifier};
        if (ambiguous(id)) {
            pair.pairedBy = Pairing::Position;
            // With identifiers X, X, Y in a and X, Y, X in b, a[0] pairs with b[0]. a[1] stays
            // alone because b[1] is the unique Y, which a[2] takes. b[2] is left for the sweep
            // below.
            if (i < b.size() && ambiguous(b[i].identifier)) pair.b = i;
        } else if (const auto match = uniqueInB.find(id); match != uniqueInB.end()) {
            pair.b = match->second;
        }
        // No entry of b is claimed twice: a unique match is not ambiguous, and a match by position
        // is.
        if (pair.b) pairedB[*pair.b] = true;
        pairs.push_back(pair);
    }
    for (size_t j = 0; j < b.size(); ++j) {
        if (pairedB[j]) continue;
        pairs.push_back({std::nullopt, j, ambiguous(b[j].identifier) ? Pairing::Position : Pairing::Identifier});
    }
    return pairs;
}

}  // namespace skin
