/* The files and folders the kernel knows of the simulated file server, each under the number
 * the kernel names it by: one node per file, however often it is looked up. */
#ifndef SERVER_NODES_H
#define SERVER_NODES_H

#include <stdint.h>
#include <sys/stat.h>

struct node;

/* The node of the served folder, which the kernel names 1; fd is that folder opened with
 * O_PATH. */
void set_root_node(int fd);
/* The node that the kernel's number names. */
struct node* node_of(uint64_t number);
/* The number the kernel knows the node by. */
uint64_t number_of(const struct node* node);
/* The node's O_PATH descriptor. */
int node_fd(const struct node* node);

/* The node of the file that fd (opened with O_PATH) and status describe, counted as looked up
 * once more; fd is kept by the node or closed. NULL when out of memory. */
struct node* look_up_node(int fd, const struct stat* status);
/* Counts the node as forgotten count times; it goes when nothing holds it. */
void forget_node(struct node* node, uint64_t count);

/* Counts a handle opened for writing, or its release. */
void add_writer(struct node* node, int change);
/* Whether the node has a handle open for writing. */
int has_writers(struct node* node);

#endif
