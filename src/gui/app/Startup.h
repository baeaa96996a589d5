#pragma once

// The whole start-up chain; returns the process exit status.
int quillmarMain(int argc, char** argv);
