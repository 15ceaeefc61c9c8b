// Program entry: makes the one game application object, starts it up, runs it and deletes it.
int main(int, char**)
{
    return 0;
}
