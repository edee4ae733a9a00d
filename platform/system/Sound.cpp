#include "Sound.h"

#include <QApplication>

namespace {
TSoundHook& Hook() {
    static TSoundHook H;
    return H;
}

// The aliases of the standard scheme: the alerts have a sound (the bell here), the rest are silent.
struct TAlias {
    const char* Name;
    bool Alert;
};
constexpr TAlias Aliases[] = {
    {".Default", true},        {"SystemDefault", true},  {"SystemAsterisk", true}, {"SystemExclamation", true},
    {"SystemHand", true},      {"SystemQuestion", true}, {"SystemNotification", true},
    {"MenuPopup", false},      {"MenuCommand", false},   {"SystemStart", false},   {"SystemExit", false},
    {"Open", false},           {"Close", false},         {"Minimize", false},      {"Maximize", false},
    {"RestoreUp", false},      {"RestoreDown", false},   {"AppGPFault", true},     {"CCSelect", false},
};

const TAlias* FindAlias(const String& Name) {
    for (const TAlias& A : Aliases)
        if (Name.compare(QLatin1String(A.Name), Qt::CaseInsensitive) == 0) return &A;
    return nullptr;
}

void Ring() {
    // Only a display can ring; offscreen there is nothing to hear.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QString P = QGuiApplication::platformName();
    if (P == QLatin1String("offscreen") || P == QLatin1String("minimal")) return;
    QApplication::beep();
}

void Deliver(const TSoundRequest& R) {
    if (Hook()) {
        TSoundHook H = Hook();
        H(R);
    } else if (R.Audible) {
        Ring();
    }
}
}  // namespace

void SetSoundHook(TSoundHook H) { Hook() = std::move(H); }

int32_t PlaySound(const String& Sound, HMODULE, uint32_t Flags) {
    TSoundRequest R;
    R.Sound = Sound;
    R.Flags = Flags;
    // No name or a purge stops what plays; nothing here plays for long, so there is nothing to stop.
    if (Sound.isEmpty() || (Flags & SND_PURGE)) {
        Deliver(R);
        return 1;
    }
    bool Found = false;
    if ((Flags & SND_FILENAME) == 0) {
        if (const TAlias* A = FindAlias(Sound)) {
            Found = true;
            R.Audible = A->Alert;
        }
    }
    // Sound files are not played; without SND_NODEFAULT the default sound stands in for them as for an
    // unknown alias.
    if (!Found && !(Flags & SND_NODEFAULT)) R.Audible = true;
    Deliver(R);
    return Found || !(Flags & SND_NODEFAULT) ? 1 : 0;
}

int32_t MessageBeep(uint32_t Type) {
    TSoundRequest R;
    R.Beep = true;
    R.BeepType = Type;
    switch (Type) {
    case 0x10: R.Sound = QStringLiteral("SystemHand"); break;
    case 0x20: R.Sound = QStringLiteral("SystemQuestion"); break;
    case 0x30: R.Sound = QStringLiteral("SystemExclamation"); break;
    case 0x40: R.Sound = QStringLiteral("SystemAsterisk"); break;
    case MB_SIMPLEBEEP: break;
    default: R.Sound = QStringLiteral("SystemDefault"); break;
    }
    R.Flags = SND_ALIAS | SND_ASYNC;
    R.Audible = true;
    Deliver(R);
    return 1;
}
