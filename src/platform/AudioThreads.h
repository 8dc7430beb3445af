#pragma once
// Threads of the sound, music and stream players that were given up while
// stuck in an audio library (a sound server that hung or died under a call).
// Such a thread may hold the library's locks for good, so the libraries'
// own teardown at the process's end could wait on it for ever: a program
// that left one behind ends without its static destructors.
namespace AudioThreads {

void LeftOneBehind();
// One left behind has ended after all.
void CameBack();
int LeftBehind();
// The end of main(), after the application object has gone: returns `code`,
// or, with a thread left behind, ends the process at once with it.
int EndProcess(int code);

} // namespace AudioThreads
