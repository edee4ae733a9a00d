// INI files: the bytes as a file, every section and value read in every form, the file written again
// and read back.
#include "FuzzSupport.h"

#include "platform/system/IniFiles.h"

#include <QFile>
#include <QStringList>

// LLVMFuzzerInitialize runs once per process; each input then passes through two files in the fuzz
// folder, fuzz.ini with the raw bytes and copy.ini with the lines rewritten from it, and an
// Exception on the way simply ends that input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String Name = FuzzFolder() + QStringLiteral("/fuzz.ini");
    const String Copy = FuzzFolder() + QStringLiteral("/copy.ini");
    {
        // Leaving this block destroys F, which flushes and closes the file before TMemIniFile
        // opens it by name.
        QFile F(Name);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        F.write(reinterpret_cast<const char*>(Data), qint64(Size));
    }
    // Without this, Written could start from the copy an earlier input left.
    QFile::remove(Copy);
    try {
        TMemIniFile Ini(Name);
        QStringList Sections;
        Ini.ReadSections(Sections);
        for (const String& Section : Sections) {
            // A listed section must also be found by name; the reads below have their results
            // ignored.
            FUZZ_CHECK(Ini.SectionExists(Section));
            QStringList Names, Values;
            Ini.ReadSection(Section, Names);
            Ini.ReadSectionValues(Section, Values);
            for (const String& Ident : Names) {
                Ini.ReadString(Section, Ident, String());
                Ini.ReadInteger(Section, Ident, 0);
                Ini.ReadFloat(Section, Ident, 0);
                Ini.ReadBool(Section, Ident, false);
            }
        }
        QStringList Lines;
        Ini.GetStrings(Lines);
        {
            TMemIniFile Written(Copy);
            Written.SetStrings(Lines);
            Written.UpdateFile();
        }
        TMemIniFile Back(Copy);
        QStringList Again;
        Back.ReadSections(Again);
    } catch (const Exception&) {
    }
    return 0;
}
