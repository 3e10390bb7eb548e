// The interface's types as data: a panel built from prefab JSON through the type registry (every component
// and enum by name, references between elements), cloned with its references remapped, and working.

#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneData.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

// References between elements are written as node names: targetGraphic holds "Icon" and content
// holds "Content", both children of the node that names them. Enums are written by name too, and
// colours in two forms, a hex string on the Image and an array of floats on the Button. The tests
// compare against these literals, so a change here needs the matching expectation changed as well.
constexpr const char* kPanel = R"({
  "name": "Shop",
  "components": [
    {"type": "Canvas", "fields": {"sortOrder": 3, "matchWidthOrHeight": 0.5}},
    {"type": "RectTransform"}
  ],
  "children": [
    {"name": "Buy",
     "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                           "anchoredPosition": [0, 20], "sizeDelta": [-40, 120]}},
       {"type": "Image", "fields": {"color": "#FF8000", "sprite": "UI/Btn", "type": "Filled",
                                   "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.5}},
       {"type": "Button", "fields": {"targetGraphic": "Icon", "pressedColor": [0.5, 0.5, 0.5, 1]}}
     ],
     "children": [
       {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]},
       {"name": "Caption", "components": [
         {"type": "RectTransform"},
         {"type": "Text", "fields": {"text": "BUY", "fontSize": 36, "alignment": "MiddleCenter", "bold": true,
                                    "wrap": false}}]}
     ]},
    {"name": "List",
     "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}},
       {"type": "RectMask", "fields": {"padding": 2}},
       {"type": "ScrollRect", "fields": {"content": "Content", "horizontal": true, "movementType": "Unrestricted",
                                        "decelerationRate": 0.5}},
       {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": false, "ignoreParentGroups": true}}
     ],
     "children": [
       {"name": "Content", "components": [
         {"type": "RectTransform"},
         {"type": "LayoutGroup", "fields": {"layout": "Grid", "cellSize": [64, 64], "padding": [1, 2, 3, 4],
                                           "spacing": [5, 6], "constraintCount": 4,
                                           "childAlignment": "UpperCenter", "stretchChildren": true,
                                           "fitContent": true}}]}
     ]}
  ]
})";

class UiTypesTest : public uitest::UiFixture {
  protected:
    // Parses the JSON into a document, builds a detached tree from it, then hands that tree to the
    // runtime. A failed build comes back as null, which is why both tests assert on the result
    // before using it.
    GameObject* Build() {
        const auto doc = engine::SceneData::Parse(kPanel, "panel");
        EXPECT_TRUE(doc.has_value());
        // The callback answers null for whatever name it is given, so the panel has to come
        // entirely from its own JSON.
        auto root = engine::SceneData::BuildDetached(
            *runtime, *doc, "panel", [](const std::string&) { return nullptr; }, "Shop");
        // Ownership moves to the runtime here; the caller gets a plain pointer that it must not
        // delete.
        return root ? runtime->Adopt(std::move(root)) : nullptr;
    }
};

TEST_F(UiTypesTest, APanelIsBuiltFromPrefabData) {
    GameObject* shop = Build();
    ASSERT_NE(shop, nullptr);
    // A non-null root does not show that every name was recognised, so the log is searched as
    // well.
    EXPECT_FALSE(engine::Log::Contains("unknown"));
    EXPECT_EQ(shop->GetComponent<engine::Canvas>()->sortOrder, 3);
    // 0.5 has an exact binary form, so plain equality is enough and no tolerance is needed.
    EXPECT_EQ(shop->GetComponent<engine::Canvas>()->matchWidthOrHeight, 0.5f);

    GameObject* buy = shop->FindChild("Buy");
    auto* rt = buy->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchorMax, Vec2(1, 0));
    // The negative width must survive loading as it is, neither clamped to zero nor made positive.
    EXPECT_EQ(rt->sizeDelta, Vec2(-40, 120));
    auto* image = buy->GetComponent<Image>();
    // "#FF8000" splits into FF = 255, 80 = 128 and 00 = 0, giving 1, 128/255 (about 0.502) and 0.
    // With no alpha digits in the string, alpha is expected to be 1.
    EXPECT_EQ(image->color, engine::Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(image->sprite, "UI/Btn");
    EXPECT_EQ(image->type, engine::ImageType::Filled);
    EXPECT_EQ(image->fillMethod, engine::ImageFillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin, 2);
    auto* button = buy->GetComponent<Button>();
    // Buy carries an Image of its own, so this also tells the child's Image apart from the one
    // beside the Button.
    EXPECT_EQ(button->targetGraphic.Get(), shop->FindChild("Buy/Icon")->GetComponent<Image>());
    EXPECT_EQ(button->pressedColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(shop->FindChild("Buy/Icon")->GetComponent<Image>()->raycastTarget);
    auto* caption = shop->FindChild("Buy/Caption")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text, "BUY");
    EXPECT_EQ(caption->fontSize, 36);
    EXPECT_EQ(caption->alignment, engine::TextAlign::MiddleCenter);
    EXPECT_TRUE(caption->bold);
    EXPECT_FALSE(caption->wrap);

    GameObject* list = shop->FindChild("List");
    EXPECT_EQ(list->GetComponent<engine::RectMask>()->padding, 2);
    auto* scroll = list->GetComponent<engine::ScrollRect>();
    // The name resolves to the component the field refers to: a RectTransform here, an Image for
    // the button's targetGraphic.
    EXPECT_EQ(scroll->content.Get(), shop->FindChild("List/Content")->GetComponent<engine::RectTransform>());
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, engine::ScrollMovement::Unrestricted);
    EXPECT_EQ(scroll->decelerationRate, 0.5f);
    auto* group = list->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_TRUE(group->ignoreParentGroups);
    auto* layout = shop->FindChild("List/Content")->GetComponent<engine::LayoutGroup>();
    EXPECT_EQ(layout->layout, engine::LayoutKind::Grid);
    // Four different numbers make any swap of the sides show up.
    EXPECT_EQ(layout->padding, engine::Vec4(1, 2, 3, 4));
    EXPECT_EQ(layout->spacing, Vec2(5, 6));
    EXPECT_EQ(layout->constraintCount, 4);
    EXPECT_EQ(layout->childAlignment, engine::TextAlign::UpperCenter);
    EXPECT_TRUE(layout->stretchChildren);
    EXPECT_TRUE(layout->fitContent);

    // Written back by name.
    const auto text = engine::SaveNodeJson(*shop);
    // Stops the test here if saving failed, since the loop below dereferences the result.
    ASSERT_TRUE(text.has_value());
    // The quotes are part of each search, so an enum saved as a number would not match. The
    // streamed word names the missing one on failure.
    for (const char* word : {"\"Radial360\"", "\"MiddleCenter\"", "\"Unrestricted\"", "\"Grid\"", "\"Icon\""})
        EXPECT_NE(text->find(word), std::string::npos) << word;
}

TEST_F(UiTypesTest, AClonedPanelWorksOnItsOwnElements) {
    GameObject* shop = Build();
    ASSERT_NE(shop, nullptr);
    // The source is switched off before cloning so that only the copy is active when the tap
    // comes; otherwise two identical panels would share the same place on screen.
    shop->SetActive(false);
    GameObject* copy = runtime->Instantiate(*shop);
    copy->SetActive(true);
    auto* button = copy->FindChild("Buy")->GetComponent<Button>();
    // A reference copied without remapping would still point at the source panel's Icon and fail
    // this comparison.
    EXPECT_EQ(button->targetGraphic.Get(), copy->FindChild("Buy/Icon")->GetComponent<Image>());

    int clicks = 0;
    // The handler captures a local by reference, so it may run only while this test body is still
    // executing.
    button->onClick.Connect(button, [&] { ++clicks; });
    const auto r = ui->Tap(button->GetComponent<engine::RectTransform>()->ScreenCenter());
    // The tap must report the copy's Buy object, while the counter shows that the handler ran
    // exactly once.
    EXPECT_EQ(r.clicked.Get(), &button->gameObject());
    EXPECT_EQ(clicks, 1);

    // The Graphic base is a type of its own, but not one to make.
    EXPECT_NE(engine::TypeRegistry::Get().Find("Graphic"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Get().Create("Graphic"), nullptr);
    engine::RegisterUiTypes();  // twice is harmless
    // Looks up a field after the repeated registration, to show that the Image entry still has its
    // contents and not just its name.
    EXPECT_NE(engine::TypeRegistry::Get().Find("Image")->FindField("color"), nullptr);
}

}  // namespace
