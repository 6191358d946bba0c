// A headless engine whose content root is the test content, with the test layers named, and a scratch
// folder for content files written by a test.
#pragma once

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/core/Layers.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/EngineFixture.h"

namespace scene_test {

class ContentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ContentRoot::SetPath(std::string(DD_FIXTURES) + "/content");
    ASSERT_TRUE(engine::ProjectSettings::Load());
    WakeLog().clear();
    log.Clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Layers::ResetToBuiltIn();
    engine::ContentRoot::SetPath("content");
    if (!_scratch.empty()) std::filesystem::remove_all(_scratch);
  }

  // Writes a file into the scratch folder and returns its absolute path.
  std::string Write(const std::string& name, const std::string& text) {
    if (_scratch.empty()) {
      auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      _scratch = std::filesystem::temp_directory_path() /
                 ("dd-scene-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
      std::filesystem::create_directories(_scratch);
    }
    std::filesystem::path p = _scratch / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }

  // The content-error lines logged so far.
  size_t ContentErrors() const { return log.Count("Content error in "); }

 private:
  std::filesystem::path _scratch;
};

}  // namespace scene_test
