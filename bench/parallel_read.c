/* Reads the run files 1.txt to COUNT.txt of the current folder on THREADS threads at once, each
 * file with one open, read and close: what a file server gives to readers that do not wait for
 * each other. */
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#define MAX_THREADS 1024

static long count;
static atomic_long next_index = 1;

static void* read_files(void* unused) {
    (void)unused;
    static _Thread_local char bytes[65536];
    for (long i; (i = atomic_fetch_add(&next_index, 1)) <= count;) {
        char name[32];
        snprintf(name, sizeof name, "%ld.txt", i);
        int in = open(name, O_RDONLY);
        if (in >= 0) {
            if (read(in, bytes, sizeof bytes) < 0)
                perror(name);
            close(in);
        }
    }
    return NULL;
}

int main(int argc, char** argv) {
    long threads = argc == 3 ? atol(argv[1]) : 0;
    if (threads < 1 || threads > MAX_THREADS) {
        fprintf(stderr, "usage: parallel_read THREADS COUNT (THREADS from 1 to %d)\n", MAX_THREADS);
        return 2;
    }
    count = atol(argv[2]);
    pthread_t workers[MAX_THREADS];
    for (long t = 0; t < threads; ++t)
        if (pthread_create(&workers[t], NULL, read_files, NULL) != 0)
            return 1;
    for (long t = 0; t < threads; ++t)
        pthread_join(workers[t], NULL);
    return 0;
}
