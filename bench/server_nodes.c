/* A hash table of nodes by device and inode number, under one lock: the kernel looks up and
 * forgets from many threads at once. A node's number is its address. */
#include "server_nodes.h"

#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#define BUCKETS 65536
#define ROOT_NUMBER 1

struct node {
    int fd;
    dev_t device;
    ino_t inode;
    uint64_t lookups; /* how many lookups the kernel has not forgotten */
    int writers;      /* handles open for writing */
    struct node* next;
};

static struct node root = {-1, 0, 0, 1, 0, NULL};
static struct node* buckets[BUCKETS];
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

void set_root_node(int fd) {
    root.fd = fd;
}

struct node* node_of(uint64_t number) {
    /* NOLINTNEXTLINE(performance-no-int-to-ptr): the number is the node's address */
    return number == ROOT_NUMBER ? &root : (struct node*)(uintptr_t)number;
}

uint64_t number_of(const struct node* node) {
    return node == &root ? ROOT_NUMBER : (uint64_t)(uintptr_t)node;
}

int node_fd(const struct node* node) {
    return node->fd;
}

static struct node** bucket_of(dev_t device, ino_t inode) {
    return &buckets[(inode ^ device * 31u) % BUCKETS];
}

struct node* look_up_node(int fd, const struct stat* status) {
    pthread_mutex_lock(&lock);
    struct node** bucket = bucket_of(status->st_dev, status->st_ino);
    struct node* node = *bucket;
    while (node && (node->device != status->st_dev || node->inode != status->st_ino))
        node = node->next;
    if (node) {
        close(fd);
        ++node->lookups;
    } else if ((node = malloc(sizeof *node))) {
        *node = (struct node){fd, status->st_dev, status->st_ino, 1, 0, *bucket};
        *bucket = node;
    } else {
        close(fd);
    }
    pthread_mutex_unlock(&lock);
    return node;
}

void forget_node(struct node* node, uint64_t count) {
    if (node == &root)
        return;
    pthread_mutex_lock(&lock);
    node->lookups -= count;
    if (node->lookups == 0) {
        struct node** link = bucket_of(node->device, node->inode);
        while (*link != node)
            link = &(*link)->next;
        *link = node->next;
        close(node->fd);
        free(node);
    }
    pthread_mutex_unlock(&lock);
}

void add_writer(struct node* node, int change) {
    pthread_mutex_lock(&lock);
    node->writers += change;
    pthread_mutex_unlock(&lock);
}

int has_writers(struct node* node) {
    pthread_mutex_lock(&lock);
    int writers = node->writers;
    pthread_mutex_unlock(&lock);
    return writers > 0;
}
