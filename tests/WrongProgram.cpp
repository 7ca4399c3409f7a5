// For the tests: a program that does nothing but exit with status 5. Each
// end-to-end script must fail on it, run as the program is (through an
// emulator too), or it does not test the program.
int main() {
    return 5;
}
