// The popup that turns diamonds into coins at 20 coins a diamond.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace game {

class CoinManager;
class DiamondManager;

class ExchangePopup : public engine::Component {
public:
    static constexpr std::int32_t kCoinsPerDiamond = 20;

    engine::Ref<engine::ui::InputField> DiamondIF;  ///< The number of diamonds to exchange.
    engine::Ref<engine::ui::Text> CoinText;          ///< The coins the exchange will give.
    engine::Ref<DiamondManager> DiamondMngr;
    engine::Ref<CoinManager> CoinMngr;

    /// The input changed: clamps it to 0..Diamond (rewriting the text when it was outside or not a
    /// number) and previews the coins.
    void DiamondChanged();
    /// Takes the input's diamonds and adds the previewed coins, then closes.
    void Exchange();
    void DisposePopup();

    void Start() override;

    static void Register(engine::TypeBuilder<ExchangePopup>& t);

private:
    std::int32_t ClampedAmount();
};

}  // namespace game
