#pragma once

namespace APPLICATION::DATA {

// Head and tail extent of one train, rewritten after every move.
struct CInfoTrain {
  int iPathBegin = 0;
  int iPosBegin = 0;
  int iPathEnd = 0;
  int iPosEnd = 0;
};

}  // namespace APPLICATION::DATA
