// The program's entry point; start-up lives in kernel/StartUp.
int main() { return 0; }
