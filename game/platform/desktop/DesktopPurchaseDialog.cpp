/*
 * Asks the player about one purchase and reports a single answer. Open creates the screen, hands
 * the product data to the new component and then builds the labels and buttons from it. The two
 * buttons and code calling Confirm or Cancel directly all end in one private step, which lets the
 * first answer through, schedules the dialog's removal and raises the event with the product id.
 */
#include "game/platform/desktop/DesktopPurchaseDialog.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/platform/desktop/DesktopUi.h"

namespace game {

namespace {
constexpr int DialogSortOrder = 31000;
}  // namespace

DesktopPurchaseDialog* DesktopPurchaseDialog::Open(const std::string& productId, const std::string& title,
                                                   const std::string& price) {
    engine::GameObject* root =
        DesktopUi::MakeScreen("DesktopPurchaseDialog", DialogSortOrder, {0, 0, 0, 0.6f});
    if (root == nullptr) return nullptr;
    auto* dialog = root->AddComponent<DesktopPurchaseDialog>();
    dialog->productId = productId;
    dialog->title = title;
    dialog->price = price;
    // The fields must be filled before this call: the labels take their text here, so changing a
    // field later does not alter the screen.
    dialog->BuildScreen();
    return dialog;
}

void DesktopPurchaseDialog::BuildScreen() {
    engine::GameObject* root = &gameObject();
    engine::Image* panel =
        DesktopUi::MakePanel(root, "Panel", {0.1f, 0.35f}, {0.9f, 0.65f}, {0.93f, 0.93f, 0.95f, 1});
    if (panel == nullptr) return;
    engine::GameObject* box = &panel->gameObject();
    const engine::Color ink{0.1f, 0.1f, 0.12f, 1};
    DesktopUi::MakeText(box, "Heading", "Confirm purchase", 40, {0.05f, 0.78f}, {0.95f, 0.95f}, ink);
    // An empty title falls back to the product id, so the dialog still shows what is being bought.
    DesktopUi::MakeText(box, "Title", title.empty() ? productId : title, 34, {0.05f, 0.58f}, {0.95f, 0.76f},
                        ink);
    DesktopUi::MakeText(box, "Price", price, 34, {0.05f, 0.4f}, {0.95f, 0.56f}, ink);
    // Anchors are fractions of the panel, not of the screen: the panel spans 0.1 to 0.9 of the
    // width, so 0.55 lands at 0.1 + 0.8 * 0.55 = 0.54 of the screen.
    if (engine::Button* confirm = DesktopUi::MakeButton(box, "Confirm", "Confirm", {0.55f, 0.08f},
                                                        {0.92f, 0.3f}, {0.2f, 0.55f, 0.3f, 1})) {
        confirm->onClick.Connect(this, [this] { Confirm(); });
    }
    if (engine::Button* cancel = DesktopUi::MakeButton(box, "Cancel", "Cancel", {0.08f, 0.08f}, {0.45f, 0.3f},
                                                       {0.55f, 0.25f, 0.25f, 1})) {
        cancel->onClick.Connect(this, [this] { Cancel(); });
    }
}

void DesktopPurchaseDialog::Confirm() {
    Answer(true);
}

void DesktopPurchaseDialog::Cancel() {
    Answer(false);
}

void DesktopPurchaseDialog::Answer(bool confirmed) {
    // The object lives on until the end of the frame, so a second press or a console command can
    // still arrive; it must not raise the event again.
    if (answered_) return;
    answered_ = true;
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(&gameObject());
    answered.Raise(productId, confirmed);
}

void DesktopPurchaseDialog::Reflect(engine::TypeBuilder<DesktopPurchaseDialog>& type) {
    type.Field("productId", &DesktopPurchaseDialog::productId)
        .Field("price", &DesktopPurchaseDialog::price)
        .Field("title", &DesktopPurchaseDialog::title);
}

}  // namespace game
