#pragma once
// Russian letter pairs, for telling which Cyrillic page gives Russian.
#include <cstdint>

namespace glintra {

// Letters are numbered 1..33 in alphabetical order (ё is 7); 0 stands for a
// word's start or end. kRussianBigrams[a][b] is four times the natural log of
// how much more often b follows a in Russian than in letters drawn at random:
// positive for pairs Russian likes, negative for those it avoids.
inline constexpr int kRussianLetters = 33;
inline constexpr int kBigramScale = 4;
extern const std::int8_t kRussianBigrams[kRussianLetters + 1][kRussianLetters + 1];

}  // namespace glintra
