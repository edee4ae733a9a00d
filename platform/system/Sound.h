#pragma once
// Sounds: MessageBeep and PlaySound by alias. The desktop has no sound scheme of the Windows kind, so the
// alert sounds ring the display's bell (nothing on a display without one, as offscreen) and the sounds
// that the standard scheme leaves silent (the menu sounds) stay silent. Tests record the calls instead.
#include "platform/core/Types.h"

#include <functional>

using HMODULE = void*;

enum : uint32_t {
    SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004, SND_LOOP = 0x0008,
    SND_NOSTOP = 0x0010, SND_NOWAIT = 0x00002000, SND_ALIAS = 0x00010000, SND_FILENAME = 0x00020000,
    SND_RESOURCE = 0x00040004, SND_PURGE = 0x0040, SND_APPLICATION = 0x0080,
};
// MessageBeep's plain beep (besides the MB_ICON* values).
constexpr uint32_t MB_SIMPLEBEEP = 0xFFFFFFFF;

// Plays a sound by alias ("SystemAsterisk", "MenuPopup", ...), or the default sound for an unknown one
// unless SND_NODEFAULT; an empty name stops nothing and plays nothing. True when a sound was played.
int32_t PlaySound(const String& Sound, HMODULE Module, uint32_t Flags);
int32_t MessageBeep(uint32_t Type);

// What a sound call asked for, as the test hook sees it: the alias PlaySound gives (MessageBeep's type
// becomes the alias of its sound) and the flags.
struct TSoundRequest {
    bool Beep = false;  // MessageBeep
    uint32_t BeepType = 0;
    String Sound;
    uint32_t Flags = 0;
    bool Audible = false;  // what the desktop would play: the bell, or nothing
};
// Replaces the desktop: each call goes to the hook, and nothing rings. Empty: the desktop again.
using TSoundHook = std::function<void(const TSoundRequest&)>;
void SetSoundHook(TSoundHook Hook);
