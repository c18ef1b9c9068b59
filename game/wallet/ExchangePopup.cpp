// Exchange: the preview clamps what was typed, and the exchange pays exactly what the preview shows.
#include "game/wallet/ExchangePopup.h"

#include <limits>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/MainScripts.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/WalletMath.h"

namespace game {

void ExchangePopup::Start() {
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("ExchangePopup: no object tagged MainScripts; the exchange does nothing");
    DiamondMngr = main->GetComponent<DiamondManager>();
    CoinMngr = main->GetComponent<CoinManager>();
}

// The input's diamonds within 0..Diamond, and no more than the coins' room can take: near the coins' limit a
// diamond whose coins cannot be paid stays a diamond. A minus sign, letters or a number beyond 32 bits would
// otherwise move value the wrong way or wrap, so the text is rewritten to what will be taken.
std::int32_t ExchangePopup::ClampedAmount() {
    if (!DiamondIF) return 0;
    const std::int64_t room = CoinMngr ? std::numeric_limits<std::int32_t>::max() - std::int64_t{std::max(CoinMngr->Coin(), 0)}
                                       : std::numeric_limits<std::int32_t>::max();
    const std::int32_t balance = static_cast<std::int32_t>(std::min<std::int64_t>(
        DiamondMngr ? std::max(DiamondMngr->Diamond(), 0) : 0, room / kCoinsPerDiamond));
    const std::string& text = DiamondIF->text();
    auto parsed = ParseWholeNumber(text);
    std::int64_t amount = parsed.value_or(0);
    if (!parsed || amount < 0) {
        engine::Log::Warning("ExchangePopup: \"" + text + "\" is not a number of diamonds; taken as 0");
        DiamondIF->SetTextWithoutNotify("0");
        return 0;
    }
    if (amount >= balance) {
        DiamondIF->SetTextWithoutNotify(std::to_string(balance));
        return balance;
    }
    return static_cast<std::int32_t>(amount);
}

void ExchangePopup::DiamondChanged() {
    std::int64_t coins = static_cast<std::int64_t>(ClampedAmount()) * kCoinsPerDiamond;
    if (CoinText) CoinText->text = std::to_string(coins);
}

void ExchangePopup::Exchange() {
    // The preview runs again so the label shows what is paid; the coins come from the same computation,
    // never from the label, and both balances reach the store in one transaction.
    DiamondChanged();
    const std::int32_t diamonds = ClampedAmount();
    const std::int64_t coins = static_cast<std::int64_t>(diamonds) * kCoinsPerDiamond;
    {
        engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
        if (DiamondMngr) DiamondMngr->AddDiamond(-diamonds);
        if (CoinMngr) CoinMngr->AddCoin(coins);
    }
    DisposePopup();
}

void ExchangePopup::DisposePopup() { engine::Object::Destroy(&gameObject()); }

void ExchangePopup::Register(engine::TypeBuilder<ExchangePopup>& t) {
    t.Field("DiamondIF", &ExchangePopup::DiamondIF);
    t.Field("CoinText", &ExchangePopup::CoinText);
    t.Method("DiamondChanged", &ExchangePopup::DiamondChanged);
    t.Method("Exchange", &ExchangePopup::Exchange);
    t.Method("DisposePopup", &ExchangePopup::DisposePopup);
}

}  // namespace game
