/*
 * Checks which listener counts as the active one as listeners are enabled, disabled and destroyed:
 * the one enabled last wins, and when it goes the one enabled before it takes over.
 */
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace {

using engine::AudioListener;

class AudioListenerTest : public testsupport::RuntimeFixture {};

TEST_F(AudioListenerTest, TheLatestEnabledListenerIsActive) {
    EXPECT_EQ(AudioListener::Active(), nullptr);
    auto* first = runtime->CreateObject("Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), first);
    auto* second = runtime->CreateObject("CutsceneCamera")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(AudioListener::Active(), first) << "hands back to the one enabled before";
    second->gameObject().SetActive(true);
    EXPECT_EQ(AudioListener::Active(), second);
    // Turning it off and on moves it to the end of the order, ahead of the second listener.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(AudioListener::Active(), first) << "enabling again makes it the latest";
    runtime->DestroyImmediate(&first->gameObject());
    EXPECT_EQ(AudioListener::Active(), second);
    // Unlike the immediate destroy above, this one is checked after a frame has run.
    runtime->Destroy(&second->gameObject());
    Frames(1);
    EXPECT_EQ(AudioListener::Active(), nullptr);
}

}  // namespace
