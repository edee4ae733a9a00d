#pragma once
// The host's commands as ard-host sends them (the arguments of "run" lines of HostSession.sh), each with
// what it answers while another command's dialog is open: refused at once.
#include <QByteArray>

#include <utility>
#include <vector>

// Line, answer. LoadCatDoc answers LoadBusy only before the catalogues were loaded; CloseEnabled is left
// out (it is served, and it lets the server end when the last conversation closes).
inline std::vector<std::pair<QByteArray, QByteArray>> CommandsRefusedDuringADialog() {
    return {{"macro SelectRad CZ-AL-600 ''", "Busy"},  {"macro ViewRad P22-600 ''", "Busy"},
            {"macro InfoRad P11-500", "Busy"},         {"macro SelectDzt ZK-20 ''", "Busy"},
            {"macro ViewDzt ZK-20 ''", "Busy"},        {"macro InfoDzt ZK-20", "Busy"},
            {"macro SelectPipe CU-R220 ''", "Busy"},   {"macro ViewPipe CU-R220 ''", "Busy"},
            {"macro InfoPipe STAL-OC", "Busy"},        {"macro SelectProd CALORA ''", "Busy"},
            {"macro ViewProd VALTEC ''", "Busy"},      {"macro InfoProd VALTEC", "Busy"},
            {"macro CalcUFRad 4711", "Busy"},          {"macro VipImageLoadFromFile 4711", "Busy"},
            {"macro VipImageEdit 4711", "Busy"},       {"macro LoadCatDoc '' '' \"$ARD_SAMPLE_DIR\"", "LoadBusy"}};
}

// ard-host's exit status for such an answer: a refused command ("Busy") ends with 1 (the server refused
// the call), LoadCatDoc's "LoadBusy" is an answer like any other.
inline int RefusedStatus(const QByteArray& Answer) { return Answer == "Busy" ? 1 : 0; }
