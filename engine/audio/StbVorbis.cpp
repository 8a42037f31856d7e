// The Ogg Vorbis decoder itself, compiled here once with the engine's flags (so the sanitizer
// builds look inside it too); everywhere else includes only its declarations. Its warnings are
// the library's: the build silences them for this file alone.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
