#pragma once
// Read-only stream over a resource compiled into the binary.
//
// Resources are the files each library (and test binary) compiles in under :/<library>/...; one is
// found by a full resource path (":/platform/x.dfm"), by a path tail ("core/x.dfm"), or by its file
// name with or without the extension, compared without regard to case. ResType, when given, is the
// extension the resource must have ("dfm", "str").
#include "MemoryStream.h"

class TResourceStream : public TCustomMemoryStream {
    DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
public:
    // Raises EResNotFound when no resource matches.
    explicit TResourceStream(const String& ResName, const String& ResType = String());

    // Raises EStreamError: resources cannot be written.
    int32_t Write(const void* Buffer, int32_t Count) override;

    // The resource path that was opened (":/...").
    const String& ResourcePath() const { return FPath; }

    // The resource path for a name as the constructor finds it, or an empty string. When several
    // resources match, the first in path order wins.
    static String FindResource(const String& ResName, const String& ResType = String());

private:
    QByteArray FData;
    String FPath;
};
