// The member records' forms and launchers, registered at start-up: the member list, the
// birthday list and the blacklist as tabs; EditMember, SelectMember (the sales documents'
// member picker), ShowMemberTypes and EditBlacklistEntry.
#pragma once

void RegisterMemberRecordForms();
