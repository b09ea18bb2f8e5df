#include "fieldmodel/ChainInProgress.h"

// A threshold of 0 (the settings lack it) is never reached: a missing value would make
// every chain a long one.
int ChainInProgress::GetLongChainLevel(int chainLength) const {
  auto reaches = [chainLength](int threshold) { return threshold > 0 && chainLength >= threshold; };
  if (reaches(longChain3)) return 3;
  if (reaches(longChain2)) return 2;
  if (reaches(longChain1)) return 1;
  return 0;
}
