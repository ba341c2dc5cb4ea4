/*
 * Registration holds only when the platform Vorbis library reports itself usable.
 */
#include "media/CVorbis.h"

#include "platform/codecs/VorbisDecoder.h"

namespace halcyra {

bool CVorbis::LoadDriver() {
  loaded_ = VorbisDecoder::IsLibraryUsable();
  return loaded_;
}

}  // namespace halcyra
