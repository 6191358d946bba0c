/*
 * Runs the grown-ups' screen: sound levels, the gallery of saved pictures, links and the progress
 * reset. OpenThroughGate shows the parental gate and calls Show only after a pass. The gallery
 * works on _pictures, a list of paths, with _page as the page in view and _shown as the picture
 * opened large. Deleting and resetting go through Ask, which stores the pending action, and
 * Confirm, which carries it out. While a question is open, the other actions return early, so
 * neither the page nor the chosen picture can change beneath it.
 */
#include "game/screens/ParentsCornerScreen.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/ImageCodec.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/core/GameManager.h"
#include "game/core/ScreenManager.h"
#include "game/screens/GameProgress.h"
#include "game/screens/OutsideLink.h"
#include "game/screens/ParentalGateScreen.h"
#include "game/screens/PictureGallery.h"
#include "game/screens/ScreenSound.h"

namespace game {

DD_REGISTER_COMPONENT(ParentsCornerScreen)
DD_REGISTER_METHOD(ParentsCornerScreen, ToggleMute)
DD_REGISTER_METHOD(ParentsCornerScreen, OpenGallery)
DD_REGISTER_METHOD(ParentsCornerScreen, CloseGallery)
DD_REGISTER_METHOD(ParentsCornerScreen, NextPage)
DD_REGISTER_METHOD(ParentsCornerScreen, PreviousPage)
DD_REGISTER_METHOD(ParentsCornerScreen, ClosePicture)
DD_REGISTER_METHOD(ParentsCornerScreen, AskDelete)
DD_REGISTER_METHOD(ParentsCornerScreen, SaveCopy)
DD_REGISTER_METHOD(ParentsCornerScreen, AskReset)
DD_REGISTER_METHOD(ParentsCornerScreen, Confirm)
DD_REGISTER_METHOD(ParentsCornerScreen, Cancel)
DD_REGISTER_METHOD(ParentsCornerScreen, OpenPrivacyPolicy)
DD_REGISTER_METHOD(ParentsCornerScreen, OpenTermsOfService)
DD_REGISTER_METHOD(ParentsCornerScreen, OnClose)
void ParentsCornerScreen::Describe(engine::TypeBuilder<ParentsCornerScreen>& t) {
  DescribeScreen(t);
  t.Field("musicSlider", &ParentsCornerScreen::musicSlider)
      .Field("effectsSlider", &ParentsCornerScreen::effectsSlider)
      .Field("musicValue", &ParentsCornerScreen::musicValue)
      .Field("effectsValue", &ParentsCornerScreen::effectsValue)
      .Field("soundOnIcon", &ParentsCornerScreen::soundOnIcon)
      .Field("soundOffIcon", &ParentsCornerScreen::soundOffIcon)
      .Field("muteLabel", &ParentsCornerScreen::muteLabel)
      .Field("galleryPanel", &ParentsCornerScreen::galleryPanel)
      .Field("thumbnails", &ParentsCornerScreen::thumbnails)
      .Field("pageText", &ParentsCornerScreen::pageText)
      .Field("emptyText", &ParentsCornerScreen::emptyText)
      .Field("previousPageButton", &ParentsCornerScreen::previousPageButton)
      .Field("nextPageButton", &ParentsCornerScreen::nextPageButton)
      .Field("picturePanel", &ParentsCornerScreen::picturePanel)
      .Field("largePicture", &ParentsCornerScreen::largePicture)
      .Field("confirmPanel", &ParentsCornerScreen::confirmPanel)
      .Field("confirmText", &ParentsCornerScreen::confirmText)
      .Field("messageText", &ParentsCornerScreen::messageText)
      .Field("privacyPolicyURL", &ParentsCornerScreen::privacyPolicyURL)
      .Field("termsOfServiceURL", &ParentsCornerScreen::termsOfServiceURL)
      .Field("onStartSFX", &ParentsCornerScreen::onStartSFX)
      .Field("onEndSFX", &ParentsCornerScreen::onEndSFX)
      .Field("onClickSFX", &ParentsCornerScreen::onClickSFX);
}

namespace {
const int In = engine::Animator::StringToHash("In");
const int Out = engine::Animator::StringToHash("Out");

// Rounds to the nearest whole number instead of cutting off: a level of 0.875 reads as 88.
int Percent(float level) { return static_cast<int>(std::lround(level * 100)); }

// A saved picture, read for showing; nothing when it cannot be read (it stays where it is).
std::shared_ptr<engine::Texture2D> ReadPicture(const std::string& path) {
  engine::PersistentData::ReadFailure why = engine::PersistentData::ReadFailure::None;
  auto bytes = engine::PersistentData::ReadAllBytes(path, engine::ImageCodec::MaxPngBytes(0, 0), &why);
  // A file that cannot be read and bytes that cannot be decoded both leave picture null, so one
  // test and one log line serve the two.
  auto picture =
      bytes ? engine::Texture2D::LoadFromBytes(*bytes, std::filesystem::path(path).stem().string()) : nullptr;
  if (!picture) engine::Log::Write("Parents' corner: cannot show ", path);
  return picture;
}

// Shows a picture whole inside box (the size the template gave its image), keeping its shape.
void ShowInside(engine::RawImage& image, std::shared_ptr<engine::Texture2D> picture, engine::Vec2 box) {
  // The texture is set even when picture is null, which lets go of the one shown before; the image
  // is then switched off.
  image.texture = picture;
  image.SetEnabled(picture != nullptr);
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0) return;
  // The smaller ratio wins, so both sides fit. A 1024 x 768 picture in a 226 x 146 box has the
  // ratios 0.221 and 0.190, takes 0.190 and becomes about 195 x 146. Smaller pictures are enlarged
  // the same way. The box comes in as an argument because the next line overwrites the image's own
  // size.
  float scale = std::min(box.x / picture->Width(), box.y / picture->Height());
  image.rectTransform().SetSizeDelta({picture->Width() * scale, picture->Height() * scale});
}

}  // namespace

void ParentsCornerScreen::ResetForNewRun() {
  _instance = nullptr;
  _opening = false;
  _onStartSFX.clear();
  _onEndSFX.clear();
  _onClickSFX.clear();
}

engine::Routine ParentsCornerScreen::OpenThroughGate() {
  if (IsBusy()) co_return;
  _opening = true;
  // The destructor lowers _opening however the routine ends, so an unsolved gate, a failed load or
  // a routine dropped halfway cannot leave it raised.
  struct Opened {
    ~Opened() { _opening = false; }
  } opened;
  // The pass is a local of this routine, so it ends with it and the next opening has to solve a
  // new gate.
  bool passed = false;
  std::function<void(bool)> report = [&passed](bool success) { passed = success; };
  co_await ParentalGateScreen::ShowScreen(std::move(report), GATE_CALLER);
  if (!passed) co_return;
  co_await Show();
}

engine::Routine ParentsCornerScreen::Show() {
  auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
  co_await load;
  engine::Ref<ParentsCornerScreen> screen =
      load->Result() ? ScreenManager::Instantiate<ParentsCornerScreen>(*load->Result()) : nullptr;
  if (!screen) {
    engine::Log::Write("Template ", ADDRESS, " has no ParentsCornerScreen");
    co_return;
  }
  // Set before the screen enters, so that _instance already names it while OnEnter runs.
  _instance = screen;
  co_await ScreenManager::SetScreenAsync(screen);
}

void ParentsCornerScreen::OnWake() {
  _animator = GetComponent<engine::Animator>();
  ScreenSound::Preload(onStartSFX, &_onStartSFX);
  ScreenSound::Preload(onEndSFX, &_onEndSFX);
  ScreenSound::Preload(onClickSFX, &_onClickSFX);
  // The listeners below capture this Ref and test it when they fire, in place of a bare this.
  engine::Ref<ParentsCornerScreen> self(this);
  if (musicSlider)
    musicSlider->onValueChanged.AddListener([self](float steps) {
      if (self) self->SetVolume(true, steps);
    });
  if (effectsSlider)
    effectsSlider->onValueChanged.AddListener([self](float steps) {
      if (self) self->SetVolume(false, steps);
    });
  // A thumbnail is tied to its slot and not to a picture, because the same buttons serve every
  // page; ShowPicture adds the page at the click.
  for (size_t i = 0; i < thumbnails.size(); ++i)
    if (thumbnails[i])
      thumbnails[i]->onClick.AddListener([self, i] {
        if (self) self->ShowPicture(static_cast<int>(i));
      });
}

engine::Routine ParentsCornerScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  SetIsActive(true);
  // The controls take the real levels before the In animation starts, so the screen does not come
  // up with the template's values.
  ShowLevels();
  ScreenSound::Play(_onStartSFX);
  if (_animator) _animator->SetTrigger(In);
  co_await engine::NextFrame();
}

engine::Routine ParentsCornerScreen::OnExit(engine::Ref<IScreen>) {
  SetIsActive(false);
  ScreenSound::Play(_onEndSFX);
  if (_animator) _animator->SetTrigger(Out);
  // Forgets only itself: if _instance already names another corner, that one stays known.
  if (_instance.Get() == this) _instance = nullptr;
  // The delayed destruction leaves half a second for the Out animation.
  engine::Destroy(&Owner(), ParentalGateScreen::DESTROY_DELAY);
  co_await engine::NextFrame();
}

bool ParentsCornerScreen::OnBack() {
  // The back key closes what lies on top first, and keeps the home scene where it is.
  if (IsConfirming()) {
    Cancel();
  } else if (picturePanel && picturePanel->ActiveSelf()) {
    ClosePicture();
  } else if (galleryPanel && galleryPanel->ActiveSelf()) {
    CloseGallery();
  } else {
    OnClose();
  }
  // True on every branch: the back key is used up here, whichever layer it closed.
  return true;
}

void ParentsCornerScreen::OnClose() {
  // Clears the screen only while the corner is the current one, or whatever took its place would
  // be closed in its stead.
  if (ScreenManager::current() == this) ScreenManager::SetScreen(nullptr);
}

void ParentsCornerScreen::Click() { ScreenSound::Play(_onClickSFX); }

// Brings all sound controls in line with the AudioSystem, and is called after each change made
// here. Without an AudioSystem it shows full volume and sound on.
void ParentsCornerScreen::ShowLevels() {
  AudioSystem* audio = AudioSystem::Instance();
  float music = audio ? audio->MusicVolume() : 1, effects = audio ? audio->EffectsVolume() : 1;
  bool muted = audio && audio->Muted();
  // Set without notifying, since a notification would run SetVolume, which calls this method
  // again.
  if (musicSlider) musicSlider->SetValueWithoutNotify(std::round(music * VOLUME_STEPS));
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(std::round(effects * VOLUME_STEPS));
  if (musicValue) musicValue->text = std::to_string(Percent(music)) + " %";
  if (effectsValue) effectsValue->text = std::to_string(Percent(effects)) + " %";
  if (soundOnIcon) soundOnIcon->SetActive(!muted);
  if (soundOffIcon) soundOffIcon->SetActive(muted);
  if (muteLabel) muteLabel->text = muted ? "Sound is off" : "Sound is on";
}

void ParentsCornerScreen::SetVolume(bool music, float steps) {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || IsConfirming()) return;
  // Turns slider steps into a level from 0 to 1, the reverse of ShowLevels; a value outside the
  // slider's range is held at the nearest end.
  float level = std::clamp(steps / VOLUME_STEPS, 0.0f, 1.0f);
  if (music) {
    audio->SetMusicVolume(level);
  } else {
    audio->SetEffectsVolume(level);
    Click();  // heard at the new level
  }
  ShowLevels();
}

void ParentsCornerScreen::ToggleMute() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || IsConfirming()) return;
  audio->SetMuted(!audio->Muted());
  Click();
  ShowLevels();
}

void ParentsCornerScreen::OpenGallery() {
  if (IsConfirming()) return;
  Click();
  // The list is read once here and paging works on it, so a picture saved later appears when the
  // gallery is opened again or after a deletion.
  _pictures = PictureGallery::List();
  _page = 0;
  if (galleryPanel) galleryPanel->SetActive(true);
  Say("");
  FillGallery();
}

void ParentsCornerScreen::CloseGallery() {
  if (IsConfirming()) return;
  Click();
  if (galleryPanel) galleryPanel->SetActive(false);
  // Nothing of the pictures stays loaded once the gallery is shut.
  for (auto& thumb : thumbnails)
    if (auto* image = thumb ? thumb->GetComponentInChildren<engine::RawImage>(true) : nullptr) image->texture.reset();
  Say("");
}

void ParentsCornerScreen::FillGallery() {
  int perPage = static_cast<int>(thumbnails.size());
  // Rounds up, so a partly filled page counts: 13 pictures with 6 thumbnails give (13 + 5) / 6 = 3
  // pages. An empty gallery still has one page, which keeps the clamp below valid.
  int pages = perPage > 0 ? std::max(1, (static_cast<int>(_pictures.size()) + perPage - 1) / perPage) : 1;
  // NextPage and PreviousPage step without looking, and this is where the page is held in range.
  // It also moves back a page when the only picture on the last page has been deleted.
  _page = std::clamp(_page, 0, pages - 1);
  for (int i = 0; i < perPage; ++i) {
    if (!thumbnails[i]) continue;
    size_t index = static_cast<size_t>(_page * perPage + i);
    bool used = index < _pictures.size();
    thumbnails[i]->Owner().SetActive(used);
    if (auto* image = thumbnails[i]->GetComponentInChildren<engine::RawImage>(true)) {
      static constexpr engine::Vec2 THUMB_BOX{226, 146};
      // An unused slot is given null, which releases the texture left there by the page before.
      ShowInside(*image, used ? ReadPicture(_pictures[index]) : nullptr, THUMB_BOX);
    }
  }
  if (pageText) pageText->text = pages > 1 ? std::to_string(_page + 1) + " / " + std::to_string(pages) : "";
  if (emptyText) emptyText->Owner().SetActive(_pictures.empty());
  if (previousPageButton) previousPageButton->SetActive(_page > 0);
  if (nextPageButton) nextPageButton->SetActive(_page + 1 < pages);
}

void ParentsCornerScreen::NextPage() {
  if (IsConfirming()) return;
  Click();
  ++_page;
  FillGallery();
}

void ParentsCornerScreen::PreviousPage() {
  if (IsConfirming()) return;
  Click();
  --_page;
  FillGallery();
}

void ParentsCornerScreen::ShowPicture(int slot) {
  // Pages count from 0: with 6 thumbnails, slot 1 of page 2 is picture 2 * 6 + 1 = 13. An index
  // past the list is turned away below.
  size_t index = static_cast<size_t>(_page) * thumbnails.size() + static_cast<size_t>(slot);
  if (IsConfirming() || index >= _pictures.size()) return;
  Click();
  // The path is kept even if the picture cannot be read for showing, so a damaged file can still
  // be deleted.
  _shown = _pictures[index];
  if (picturePanel) picturePanel->SetActive(true);
  if (largePicture) {
    static constexpr engine::Vec2 LARGE_BOX{900, 470};
    ShowInside(*largePicture, ReadPicture(_shown), LARGE_BOX);
  }
  Say("");
}

void ParentsCornerScreen::ClosePicture() {
  if (IsConfirming()) return;
  Click();
  // With _shown empty, SaveCopy and AskDelete have nothing to act on and return at once.
  _shown.clear();
  if (largePicture) largePicture->texture.reset();
  if (picturePanel) picturePanel->SetActive(false);
  Say("");
}

void ParentsCornerScreen::SaveCopy() {
  if (IsConfirming() || _shown.empty()) return;
  Click();
  PictureGallery::Copy copy = PictureGallery::SaveCopy(_shown, std::time(nullptr));
  // The two failures are told apart by the folder: empty means that none was found, a name means
  // that writing into it failed.
  if (copy.saved) {
    Say("Saved a copy in " + copy.folder + " as \"" + copy.file + "\"");
  } else if (copy.folder.empty()) {
    Say("No pictures folder was found for the copy");
  } else {
    Say("The copy could not be written in " + copy.folder);
  }
}

void ParentsCornerScreen::AskDelete() {
  if (_shown.empty()) return;
  Ask(Pending::DeletePicture, "Delete this picture for good?");
}

void ParentsCornerScreen::AskReset() {
  Ask(Pending::ResetProgress, "Start the game again from nothing? Coins, upgrades, records and decorations go.");
}

void ParentsCornerScreen::Ask(Pending what, const std::string& question) {
  // An open question stays as it is, so a second request cannot swap the action behind the text
  // being read. This also covers AskDelete and AskReset, which make no such test themselves.
  if (IsConfirming()) return;
  Click();
  _pending = what;
  // Confirm measures its guard time from here, on the same unscaled clock.
  _askedAt = engine::Time::unscaledTime();
  if (confirmText) confirmText->text = question;
  if (confirmPanel) confirmPanel->SetActive(true);
}

void ParentsCornerScreen::Confirm() {
  // A tap that came with the one that asked (a double tap) is no answer.
  if (!IsConfirming() || engine::Time::unscaledTime() - _askedAt < CONFIRM_GUARD_SECONDS) return;
  // The action is taken out and cleared in one step before anything is done, so a further tap on
  // Confirm finds no question open.
  Pending what = std::exchange(_pending, Pending::None);
  if (confirmPanel) confirmPanel->SetActive(false);
  Click();
  if (what == Pending::DeletePicture) {
    // Delete needs the path, so _shown is cleared only afterwards. The large view closes whether
    // or not the deletion worked.
    bool deleted = PictureGallery::Delete(_shown);
    _shown.clear();
    if (largePicture) largePicture->texture.reset();
    if (picturePanel) picturePanel->SetActive(false);
    // Read again from storage instead of striking out one entry, so a picture that could not be
    // deleted stays in the gallery.
    _pictures = PictureGallery::List();
    FillGallery();
    Say(deleted ? "The picture was deleted" : "The picture could not be deleted");
  } else if (what == Pending::ResetProgress) {
    GameProgress::Reset();
    Say("The game starts again from nothing");
  }
}

// Has no guard time as Confirm has: a double tap that lands here merely withdraws the question,
// and nothing is lost.
void ParentsCornerScreen::Cancel() {
  if (!IsConfirming()) return;
  _pending = Pending::None;
  if (confirmPanel) confirmPanel->SetActive(false);
  Click();
}

void ParentsCornerScreen::OpenPrivacyPolicy() { OpenLink(privacyPolicyURL); }
void ParentsCornerScreen::OpenTermsOfService() { OpenLink(termsOfServiceURL); }

void ParentsCornerScreen::OpenLink(const std::string& url) {
  // A second tap while a link is waiting for its gate ends here, before another request is
  // started.
  if (IsConfirming() || OutsideLink::IsBusy()) return;
  // A link asks a gate of its own, which takes the corner's place: that pass opens the page and
  // nothing else, so the corner is not brought back on it.
  OutsideLink::Open(url);
}

void ParentsCornerScreen::Say(const std::string& message) {
  // The line holds one message at a time, and an empty one wipes it, as when a panel opens or
  // closes.
  if (messageText) messageText->text = message;
}

}  // namespace game
