// Links records and refers to none of it: static initialisation alone must empty "data.txt".
int main() { return 0; }
