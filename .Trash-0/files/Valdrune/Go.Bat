
cd "/work/main/build/asan/scratch/UninstallTest_AskedForTheDataTooTheUserFolderGoesToTheTrashAndTheProgramFolderIsGone_setup/Shared/Valdrune"
