#include "APPLICATION/GAME/CBoardView.h"

#include "APPLICATION/GAME/CBoard.h"

namespace APPLICATION::GAME {

CBoardView::CBoardView(CBoard& aBoard, const platform::SRef<SDK::CORE::SSprite>&,
                       const platform::SRef<SDK::CORE::SSprite>&, const platform::SRef<SDK::CORE::SSprite>&,
                       const platform::SRef<SDK::CORE::SSprite>&, double)
    : iBoard(aBoard) {}

CBoardView::~CBoardView() = default;

void CBoardView::Sync() {}

void CBoardView::AddBang(double, double) {}

}  // namespace APPLICATION::GAME
