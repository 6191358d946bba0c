// The pictures a child saved, as the parents' corner shows them: the stamp scene's pictures in the
// persistent-data folder's "Pictures" folder and the per-sprite paint (colouring pictures, each car's
// garage paint) in the folder itself; caches in other sub-folders are not pictures. A copy goes to the
// user's own pictures folder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace game {

class PictureGallery {
 public:
  static inline const std::string COPY_PREFIX = "Doodle Drive ";

  // Full paths of every saved picture: the "Pictures" folder's first, newest first, then the paint.
  static std::vector<std::string> List();
  // Deletes a picture of the list; false (and logged) for anything else or on failure.
  static bool Delete(const std::string& path);

  // The user's pictures folder: $XDG_PICTURES_DIR when absolute, else the one named in the user's
  // user-dirs.dirs, else ~/Pictures; empty when none can be told.
  static std::string UserPicturesFolder();
  struct Copy {
    bool saved = false;
    std::string folder;
    std::string file;  // the new file's name
  };
  // Copies a picture into the user's pictures folder (created when missing) as "Doodle Drive <date and
  // time>.png", with " 2", " 3", ... when taken; never overwrites a file there.
  static Copy SaveCopy(const std::string& path, std::time_t when);
};

}  // namespace game
