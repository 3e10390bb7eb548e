#pragma once
// The desktop store's purchase dialog: the product's title and price with Confirm and Cancel buttons, over
// everything else.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class DesktopPurchaseDialog : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<DesktopPurchaseDialog>& type);
    /// A new dialog on a screen of its own (kept across scene changes); none without a runtime.
    static DesktopPurchaseDialog* Open(const std::string& productId, const std::string& title,
                                       const std::string& price);

    /* CONTROLS */
    /// The Confirm button: the purchase goes through.
    void Confirm();
    /// The Cancel button.
    void Cancel();
    bool IsAnswered() const { return answered_; }

    /// Raised once with the answer (true for Confirm); the dialog is gone at the end of the frame.
    engine::Event<const std::string&, bool> answered;

    /* FIELDS */
    std::string productId;
    std::string price;
    std::string title;

  private:
    void BuildScreen();
    void Answer(bool confirmed);

    bool answered_ = false;
};

}  // namespace game
