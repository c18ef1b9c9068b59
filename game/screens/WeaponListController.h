// The weapon screen's rifle list: pick a rifle to see it, buy it with coins or diamonds, equip it. Its grid is
// the catalogue: one entry per rifle, made from a template when the list starts, seven to a page.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/data/Records.h"

namespace game {

class CoinManager;
class DiamondManager;
class WeaponsManager;
class WeaponsScreenController;

class WeaponListController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BuyBtn;  ///< Its child "Text" shows the price.
    engine::Ref<engine::ui::Button> SelectBtn;
    engine::Ref<WeaponsScreenController> WeaponScrnCtrl;
    engine::Ref<engine::GameObject> StorePopup;
    /// One grid cell: a button with the captions "Name" and "Status" and the icons "CoinIcon" and "DiamondIcon".
    engine::TemplateRef EntryTemplate;
    /// Where the first cell's centre sits in the panel, and the step to the next column (x) and row (y, down).
    glm::vec2 FirstCell{-345.0f, 34.0f};
    glm::vec2 CellPitch{230.0f, 66.0f};
    /// Shown when the catalogue needs more than one page; each turns the grid to the next page round.
    engine::Ref<engine::ui::Button> PreviousPageBtn;
    engine::Ref<engine::ui::Button> NextPageBtn;

    /// Rifles a page holds: four columns by two rows, the last cell kept for the buy and select buttons.
    /// [Limit: 7]
    static constexpr int kEntriesPerPage = 7;
    static constexpr int kColumns = 4;

    WeaponPtr selected;
    engine::Ref<WeaponsManager> WeaponsMngr;
    engine::Ref<CoinManager> CoinMngr;
    engine::Ref<DiamondManager> DiamondMngr;

    void WeaponSelected(std::string name);
    void BuySelectedWeapon();
    void ChangeWeapon();
    /// Rewrites each entry's status: its price while not owned, a mark on the equipped rifle.
    void RefreshEntries();
    void NextPage();
    void PreviousPage();
    int Page() const { return page; }

    void Start() override;

    static void Register(engine::TypeBuilder<WeaponListController>& t);

private:
    void TakeManagers();
    /// The page that holds the equipped rifle, so the list opens where the player's rifle is.
    int PageOfEquipped() const;
    /// Makes the entries "Entry0", "Entry1", ... in the catalogue's order, once.
    void BuildEntries();
    void ShowPage(int index);
    int PageCount() const;

    std::vector<engine::Ref<engine::GameObject>> entries;
    int page = 0;
};

}  // namespace game
