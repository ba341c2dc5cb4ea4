// What the extras screens offer and which global flag unlocks each item: the game's data, read
// from four Shift-JIS text files beside its scripts (loose in scr/, else members of scr.dat).
// One entry a line, fields separated by blanks; blank lines and lines starting with ";" are
// passed over. A flag is written as a number (1500) or as def_cg writes it (F1500). Numbers of
// groups, entries and tracks count from 0.
//
//   scr\cgmode.txt   GROUP PICTURE FLAG      gallery group 0..95 (16 a page, 6 pages); the
//                                            group's pictures in line order, at most 16
//   scr\kaisou.txt   ENTRY FLAG SCRIPT VALUE X Y WIDTH HEIGHT
//                                            recollection 0..95 (16 a page): the script it
//                                            plays, the value it gets in L, and its place on
//                                            the list (cut from the page's sheet picture, at
//                                            most 800 x 600)
//   scr\music.txt    TRACK FILE FLAG X Y     music room track 0..17: its sound and button place
//   scr\voice.txt    ENTRY FILE FLAG X Y     voice room entry 0..14: its voice and button place
//
// A line of another form, a number out of range, a second line for the same entry, a
// seventeenth picture of a group or a picture the game does not have is reported with its file,
// line number and fault and passed over; a missing file leaves its screen empty.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/TableLineCheck.h"

namespace halcyra {

class CScript;

class ExtrasTables {
 public:
  static constexpr int kGalleryPages = 6;
  static constexpr int kGroupsPerPage = 16;
  static constexpr int kGalleryGroups = kGalleryPages * kGroupsPerPage;
  static constexpr int kPicturesPerGroup = 16;
  static constexpr int kRecollectionsPerPage = 16;
  static constexpr int kRecollections = 96;
  static constexpr int kTracks = 18;
  static constexpr int kVoices = 15;
  static constexpr char kGalleryPath[] = "scr\\cgmode.txt";
  static constexpr char kRecollectionPath[] = "scr\\kaisou.txt";
  static constexpr char kMusicPath[] = "scr\\music.txt";
  static constexpr char kVoicePath[] = "scr\\voice.txt";
  static constexpr int kNoFlag = -1;  // an entry not in the table

  struct Picture {
    std::string name;  // without folder and extension
    int flag = kNoFlag;
  };
  struct Recollection {
    int flag = kNoFlag;
    std::string script;
    int value = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // A music track or a voice: its sound's name, unlocking flag and button place.
  struct Sound {
    std::string file;
    int flag = kNoFlag;
    int x = 0;
    int y = 0;
  };
  // Told the number (from 1), text and fault of every line a table cannot use.
  using BadLine = BadTableLine;
  // Whether the game has the picture of that name (without folder and extension).
  using PictureCheck = std::function<bool(std::string_view name)>;

  // Each replaces its table by the entries of text (a file's bytes). The gallery passes over
  // the lines of pictures pictureExists does not know (when given).
  void ParseGallery(std::string_view text, const BadLine& badLine, const PictureCheck& pictureExists = {});
  void ParseRecollections(std::string_view text, const BadLine& badLine);
  void ParseMusic(std::string_view text, const BadLine& badLine);
  void ParseVoices(std::string_view text, const BadLine& badLine);

  // Reads all four files of the game, reporting the lines they cannot use.
  void Read(CScript& script);

  const std::vector<Picture>& Group(int group) const { return groups_[static_cast<std::size_t>(group)]; }
  const Recollection& RecollectionAt(int entry) const { return recollections_[static_cast<std::size_t>(entry)]; }
  const Sound& Track(int track) const { return tracks_[static_cast<std::size_t>(track)]; }
  const Sound& Voice(int entry) const { return voices_[static_cast<std::size_t>(entry)]; }

 private:
  std::array<std::vector<Picture>, kGalleryGroups> groups_;
  std::array<Recollection, kRecollections> recollections_;
  std::array<Sound, kTracks> tracks_;
  std::array<Sound, kVoices> voices_;
};

}  // namespace halcyra
