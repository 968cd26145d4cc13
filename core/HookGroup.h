#pragma once
// A group of hooks made on first use (a function-local static behind an
// accessor) registers its maker here, so that the hook registry's readers
// (Services::HookStates, Services::HookRegistryLines) see the group's hooks
// even when nothing has asked for them yet:
//
//     THooks &Hooks() { static THooks hooks; return hooks; }
//     const Services::THookGroup HooksGroup([] { Hooks(); });
//
// The maker is only kept: the group is made when it is first used or when
// the registry is read, whichever comes first.
namespace Services {

class THookGroup {
public:
    explicit THookGroup(void (*make)());
};

// Makes every registered group that does not exist yet.
void MakeHookGroups();

} // namespace Services
