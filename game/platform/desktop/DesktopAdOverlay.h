#pragma once
// A desktop stand-in advert: a full-screen overlay with the placement tag, a countdown in real time and a
// close button. A rewarded advert counts as watched when its countdown ends; closing it before is a skip.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DesktopAdOverlay : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<DesktopAdOverlay>& type);
    /// A new overlay on a screen of its own (kept across scene changes); none without a runtime.
    static DesktopAdOverlay* Open(const std::string& tag, bool rewarded, double seconds);

    /* LIFECYCLE */
    /// Counts down in real time: the game is paused while an advert shows.
    void Update() override;

    /* CONTROLS */
    /// The close button: ends the advert (a skip when the countdown has not ended).
    void Close();
    /// Ends the countdown now, as if it had run out.
    void FinishCountdown();
    bool IsClosed() const { return closed_; }

    /* EVENTS */
    /// The countdown has ended (once).
    engine::Event<const std::string&> countdownEnded;
    /// The advert has closed; with whether its countdown had ended.
    engine::Event<const std::string&, bool> closedEvent;

    /* FIELDS */
    std::string tag;
    bool rewardedAdvert = false;
    /// Real seconds until the countdown ends.
    float secondsLeft = 5;
    /// The countdown has ended.
    bool watched = false;

  private:
    void BuildScreen();
    void ShowCountdown();

    engine::Ref<engine::Text> countdownText_;
    engine::Ref<engine::Text> closeLabel_;
    bool closed_ = false;
};

}  // namespace game
