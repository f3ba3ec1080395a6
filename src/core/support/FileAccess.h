#pragma once
#include <QString>
#include <sys/types.h>

namespace brn {

// Gives the file open at fd the owner, group, permission bits and access control list of
// the file at model, as far as this user may (the superuser all of them, the owner all but
// the owner, a member of model's group that group). True when fd's file has all of them
// as model has them now; true as well when nothing is at model.
bool giveAccessOf(const QString &model, int fd);

// Lets every user and group that may read or write the file at model read and write the
// file open at fd, which this user made: as far as this user may, fd's file goes to
// model's group, and its access control list names model's owner and group beside the
// users and groups model's own list names.
void shareAccessOf(const QString &model, int fd);

// Whether user may write the file at path, as its permission bits and access control list
// let them (the superuser any file); the user's groups count where the system knows them.
// False when nothing can be looked at there.
bool userMayWrite(const QString &path, uid_t user);

}
