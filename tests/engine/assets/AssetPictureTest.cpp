// Textures, sprites, materials, fonts and animation data from the catalogue: import settings, shared
// textures, and files or settings that cannot be used (an empty result and one line naming the
// address and file).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/anim/AnimationData.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ContentRoot.h"
#include "engine/ui/Font.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Points the engine at the fixture content and loads through the store's asynchronous path.
class AssetPictureTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContentRoot::SetPath(DD_FIXTURES "/content");
  }
  // Steps frames until the load is done and returns null if it failed. It uses EXPECT because a
  // fatal ASSERT cannot stand in a function that returns a value.
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto load = AssetStore::Get().Load<T>(address);
    for (int i = 0; i < 500 && !load->IsDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    EXPECT_TRUE(load->IsDone());
    return load->Result();
  }
  // Takes the reason from the store's LoadNow when a load fails, for the messages of the sharing
  // test.
  std::string error;
};

const Color RED{1, 0, 0, 1};
const Color BLUE{0, 0, 1, 1};

}  // namespace

TEST_F(AssetPictureTest, ATextureKeepsItsPixelsAndSettings) {
  auto flag = Load<Texture2D>("Flag");
  ASSERT_TRUE(flag);
  // The texture is named after its file, art/flag.png, not after its address.
  EXPECT_EQ(flag->name, "flag");
  EXPECT_EQ(flag->Width(), 4);
  EXPECT_EQ(flag->Height(), 2);
  EXPECT_EQ(flag->GetPixel(0, 0), BLUE);  // bottom row first
  // Row 1 is the top one in a picture two pixels high, so this is the top right corner.
  EXPECT_EQ(flag->GetPixel(3, 1), RED);
  EXPECT_EQ(flag->filterMode, FilterMode::Point);
  EXPECT_EQ(flag->wrapMode, TextureWrapMode::Clamp);
}

TEST_F(AssetPictureTest, SpritesAreCutAsTheirSettingsSay) {
  auto cut = Load<Sprite>("FlagSprite");
  ASSERT_TRUE(cut);
  // Starting at 1 with width 2, the cut takes columns 1 and 2 of the four.
  EXPECT_EQ(cut->GetRect().x, 1);
  EXPECT_EQ(cut->GetRect().width, 2);
  EXPECT_EQ(cut->GetRect().height, 2);
  // The pivot is a fraction of the cut with y upwards, so (0, 1) is its top left corner.
  EXPECT_EQ(cut->NormalizedPivot(), (Vec2{0, 1}));
  EXPECT_EQ(cut->PixelsPerUnit(), 2);
  ASSERT_TRUE(cut->GetTexture());
  // Flag filters the same file by Point: the settings belong to the catalogue entry, not to the
  // picture file.
  EXPECT_EQ(cut->GetTexture()->filterMode, FilterMode::Bilinear);

  // The same file under another entry, this time uncut: all 4x2 pixels, the pivot in the middle
  // and 100 pixels to the unit.
  auto whole = Load<Sprite>("WholeFlag");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->name, "flag");
  EXPECT_EQ(whole->GetRect().width, 4);
  EXPECT_EQ(whole->GetRect().height, 2);
  EXPECT_EQ(whole->NormalizedPivot(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(whole->PixelsPerUnit(), 100);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetPictureTest, AFileIsKeptOnceForItsTextureAndItsSprites) {
  // Loaded one after the other: the second shares the first's picture when the file and the texture
  // settings are the same. Flag is the same file, filtered and wrapped otherwise.
  struct Case {
    const char* first;
    const char* second;
    bool shared;
  };
  // The plain texture and the sprite are tried in both orders, so sharing may not depend on which
  // kind is loaded first.
  const Case cases[] = {{"FlagSprite", "WholeFlag", true},
                        {"PlainFlag", "WholeFlag", true},
                        {"WholeFlag", "PlainFlag", true},
                        {"Flag", "WholeFlag", false}};
  // Gives the texture behind an address of either kind. If it is not a sprite, the second call
  // asks again and casts to a texture. Both casts give null on failure, which the ASSERT below
  // catches.
  auto picture = [&](const char* address) -> std::shared_ptr<Texture2D> {
    if (auto sprite = std::dynamic_pointer_cast<Sprite>(AssetStore::Get().LoadNow(address, error)))
      return sprite->GetTexture();
    return std::dynamic_pointer_cast<Texture2D>(AssetStore::Get().LoadNow(address, error));
  };
  for (const Case& c : cases) {
    // Declarators are initialised from left to right, so the first is loaded before the second.
    std::shared_ptr<Texture2D> first = picture(c.first), second = picture(c.second);
    ASSERT_TRUE(first && second) << c.first << ", " << c.second << ": " << error;
    EXPECT_EQ(first == second, c.shared) << c.first << ", " << c.second;
    EXPECT_EQ(second->GetPixel(3, 1), RED) << c.second;
    // The store counts each picture once.
    const size_t pictures = first->HeapBytes() + (c.shared ? 0 : second->HeapBytes());
    EXPECT_EQ(AssetStore::Get().LoadedBytes(), pictures) << c.first << ", " << c.second;
    // Both pointers must go before ReleaseUnused, which keeps whatever is still held. Otherwise
    // the next case would find these pictures loaded and its byte count would be too high.
    first.reset();
    second.reset();
    AssetStore::Get().ReleaseUnused();
  }
}

TEST_F(AssetPictureTest, AMaterialNamesItsShaderAndSharesTheStoresTexture) {
  auto shiny = Load<Material>("Shiny");
  ASSERT_TRUE(shiny);
  EXPECT_EQ(shiny->ShaderName(), "Sprites/Default");
  EXPECT_EQ(shiny->GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
  // Compares pointers: the material uses the store's own Flag, not a copy.
  EXPECT_EQ(shiny->GetTexture("_MainTex"), Load<Texture2D>("Flag"));
}

TEST_F(AssetPictureTest, UnusablePicturesAndSettingsGiveNothingAndOneLine) {
  struct Case {
    const char* address;
    const char* line;
  };
  // A picture that cannot be decoded, two bad settings on a good picture, and a material with an
  // unknown shader.
  for (Case c : {Case{"Torn", "Asset \"Torn\" (file art/torn.png) could not be loaded: "},
                 Case{"OffCut",
                      "Asset \"OffCut\" (file art/flag.png) could not be loaded: the setting \"rect\" does "
                      "not lie inside the 4x2 picture"},
                 Case{"Blurry",
                      "Asset \"Blurry\" (file art/flag.png) could not be loaded: the setting \"filterMode\" "
                      "is \"Fuzzy\", not one of Bilinear Point Trilinear"},
                 Case{"Odd",
                      "Asset \"Odd\" (file materials/Odd.json) could not be loaded: no shader is registered "
                      "as \"No/Such/Shader\""}}) {
    SCOPED_TRACE(c.address);
    log.Clear();
    // Asked for as the base type, so a type mismatch cannot be what makes it fail.
    EXPECT_FALSE(Load<Asset>(c.address));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind(c.line, 0), 0u) << log.Lines()[0];
  }
}

TEST_F(AssetPictureTest, FontsAndAnimationDataLoad) {
  auto font = Load<Font>("Rounded");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "ComicNeue-Bold");
  EXPECT_GT(font->Measure("Vroom", 24, FontStyle::Normal).x, 0);

  auto bounce = Load<AnimationData>("Bounce");
  ASSERT_TRUE(bounce);
  EXPECT_EQ(bounce->name, "Bounce");
  // Fatal, because the next line indexes the first layer.
  ASSERT_EQ(bounce->layers.size(), 1u);
  EXPECT_EQ(bounce->layers[0].states.size(), 2u);
  EXPECT_TRUE(log.Lines().empty());
}
