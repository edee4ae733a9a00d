#pragma once
// The server's start-up in the test process, over the sample catalogues: the data modules in the
// server's order, the server form with the host's conversation open and the block preparation, so that
// a window is opened by the host command that opens it in the product. Every modal form that opens is
// handed to the current inspection and then cancelled.
#include "LayoutCheck.h"

#include "platform/forms/Forms.h"
#include "server/ServerForm.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

class TLayoutServer {
public:
    // Starts once per process (the data modules are the process's); false when the sample folder could
    // not be made.
    static TLayoutServer& Get();
    bool Ready() const { return FForm != nullptr; }
    const QString& Sample() const { return FSample; }
    TF_DO16_32Server* Form() const { return FForm; }

    // Runs a host command (its lines, as ard-host sends them) and answers the item's text.
    QString Command(const QStringList& Lines);
    // Runs Open with Inspect called for every modal form that opens (outermost first), each form then
    // closed with what Answer gives for it (a file dialog comes as nullptr), without it with mrCancel;
    // answers how many forms were inspected.
    int Opening(const std::function<void()>& Open, const std::function<void(TCustomForm*, int Level)>& Inspect,
                const std::function<int(TCustomForm*)>& Answer = {});

private:
    TLayoutServer();
    QTemporaryDir FDir;
    QString FSample;
    TF_DO16_32Server* FForm = nullptr;
};

// The name a window goes by in the report: its caption, else its class.
QString WindowName(TCustomForm* Form);
