// Action and ActionContainer: an undo and redo store of performed actions, the tile board's provision for
// undoable moves. The board performs and stores an action a slot relays to it and empties the store when
// it is reset.
#pragma once

#include <stack>

namespace GameMechanics
{
// One undoable step. The container that holds it deletes it through the virtual destructor.
class Action
{
public:
    virtual ~Action() = default;
    virtual void Perform() = 0;
    virtual void Undo() = 0;
};

// Owns every action on its two stacks. Main thread only.
class ActionContainer
{
public:
    std::stack<Action*> mUndoStack;
    std::stack<Action*> mRedoStack;
    int mKeepRedo; // 1: adding an action leaves the redo stack alone

    ActionContainer();
    ActionContainer(const ActionContainer&) = delete;
    ActionContainer& operator=(const ActionContainer&) = delete;

    // Performs the action, then adds it.
    virtual void AddAndPerformAction(Action* action);
    virtual bool HasRedo();
    virtual bool HasUndo();
    // Pushes the action for undo and, unless mKeepRedo is 1, deletes the redo stack's actions.
    virtual void AddAction(Action* action);
    // Performs the newest undone action again and moves it back; false with nothing to redo, otherwise
    // whether more is left to redo.
    virtual bool RedoLastAction();
    // Undoes the newest action and moves it to the redo stack; false with nothing to undo, otherwise
    // whether more is left to undo.
    virtual bool UndoLastAction();
    // Deletes the actions of both stacks.
    virtual void Clear();
    virtual ~ActionContainer();

private:
    static void DeleteAll(std::stack<Action*>& stack);
};
} // namespace GameMechanics
